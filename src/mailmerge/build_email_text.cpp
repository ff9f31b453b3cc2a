// BuildEmailText: every marker of the merge-SQL list found in the body is replaced by the value of
// its query for the recipient's member record.
#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "mailmerge/mail_merge.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace mailmerge {

using automation::Variant;

namespace {

// The marker in a query that stands for the recipient's member key.
constexpr std::u16string_view kMemberMarker = u"[/MEM]";

}  // namespace

int32_t MailMerge::GetMemberRef(int32_t individualRef, int32_t organisationRef) {
    // An individual reference below 1 means there is none, and the organisation decides: (0, 57)
    // looks for organisation_ref = 57. The query stays in LastSql after a success as well.
    LastSql = individualRef < 1
                  ? u"SELECT member_ref FROM member WHERE organisation_ref = " + sql::number(organisationRef)
                  : u"SELECT member_ref FROM member WHERE individual_ref = " + sql::number(individualRef);
    return automation::CLng(shared::GetSingleValue(LastSql));
}

std::u16string MailMerge::BuildEmailText(std::u16string& emailBody, int32_t emailRef, int32_t group,
                                         bool ReturnIfMergeValuesFalse, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    // The markers are replaced directly in the caller's emailBody, so a failure midway leaves the
    // replacements made until then.
    return shared::trap_to_last_error(LastError, shared::error_number_text, std::u16string(), [&] {
        bool keep_text = true;
        // Stays 0 when the e-mail has no row; the merge still runs, with 0 as the member in the
        // queries.
        int32_t member_ref = 0;
        {
            db::Connection connection = shared::OpenConnection();
            db::Recordset rs = connection.Execute(
                u"SELECT isNull(individual_ref,0), isNull(organisation_ref,0) FROM email WHERE "
                u"email_ref= " +
                sql::number(emailRef));
            if (!rs.EOF()) {
                const int32_t individual_ref = automation::CLng(rs.Field(0));
                const int32_t organisation_ref = automation::CLng(rs.Field(1));
                rs.Close();
                connection.Close();
                member_ref = GetMemberRef(individual_ref, organisation_ref);
            }
        }
        // Markers the page added itself with addSqlField keep their SQL; loading only adds the
        // ones not yet in the list.
        LoadSqlFields(group);
        const std::u16string member_text = sql::number(member_ref);
        for (const Variant& key : merge_sql_->Keys()) {
            const std::u16string marker = automation::CStr(key);
            // InStr counts from 1 and gives 0 for no match. Skipping here spares the query of a
            // marker the body does not use. As the body is searched anew for each key, a marker
            // inside a value inserted earlier is replaced too if its key comes later.
            const size_t found = automation::InStr(emailBody, marker);
            if (found == 0) continue;
            const std::u16string query =
                automation::Replace(automation::text_or_empty(*merge_sql_->Find(key)), kMemberMarker, member_text);
            std::u16string value = automation::CStr(shared::GetSingleValue(query));
            // A query without a row reads "False", so the marker is replaced by nothing. The loop
            // goes on even when the result will be empty, and emailBody still gets the remaining
            // values.
            if (value == u"False") {
                value.clear();
                if (ReturnIfMergeValuesFalse) keep_text = false;
            }
            // The text before the first marker has been searched already: it is kept as it is.
            std::u16string replaced(emailBody, 0, found - 1);
            // For "Dear [N]," the marker is found at 6: the first 5 characters are copied and the
            // replacement starts at offset 5.
            replaced += automation::Replace(std::u16string_view(emailBody).substr(found - 1), marker, value);
            emailBody = std::move(replaced);
        }
        return keep_text ? emailBody : std::u16string();
    });
}

}  // namespace mailmerge
