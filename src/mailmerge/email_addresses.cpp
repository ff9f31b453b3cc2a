// E-mail addresses as HTML options, single addresses and their individuals, and the syntax check.
#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "mailmerge/email_refs.h"
#include "mailmerge/mail_merge.h"
#include "shared/checks.h"
#include "shared/db_helpers.h"
#include "shared/identifiers.h"
#include "shared/sql_literals.h"
#include "shared/text_helpers.h"

namespace mailmerge {

namespace {

// One text per e-mail row: company, forenames and surname, each followed by a blank when
// present, then the address in parentheses; ordered by surname, or company when there is none.
constexpr std::u16string_view kAddressOptionsSelect =
    u"SELECT isNull(o.company_name + ' ', '') + isNull(i.forenames + ' ', '') + isNull(i.surname + ' ', '') + '(' + "
    u"isNull(e.email_address, '') + ')' FROM email e LEFT OUTER JOIN individual i ON i.individual_ref = "
    u"e.individual_ref LEFT OUTER JOIN organisation o ON o.organisation_ref = e.organisation_ref WHERE e.email_ref IN "
    u"(";
constexpr std::u16string_view kAddressOptionsOrder = u") ORDER BY isNull(i.surname, o.company_name), e.email_ref";

}  // namespace

std::u16string MailMerge::GetEmailAddresses(const std::u16string& emailRefs, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    merge_fields_->RemoveAll();
    if (emailRefs.size() < 2) {
        LastError = u"No email refs entered";
        return {};
    }
    std::u16string query(kAddressOptionsSelect), options;
    return trapped_with_sql(
        query, [&] { return options; },
        [&] {
            append_email_refs(query, emailRefs);
            query += kAddressOptionsOrder;
            db::Connection connection = shared::OpenConnection();
            for (db::Recordset rs = connection.Execute(query); !rs.EOF(); rs.MoveNext())
                options += u"<option>" + shared::HTMLEncode(automation::text_or_empty(rs.Field(0))) + u"</option>";
            return options;
        });
}

bool MailMerge::CheckEmailAddress(const std::u16string& emailAddress) {
    return shared::IsValidEmail(emailAddress);
}

int32_t MailMerge::GetIndividualRef(int32_t emailRef) {
    return automation::CLng(shared::GetSingleValue(u"SELECT isNull(individual_ref,0) FROM email WHERE email_ref= " +
                                                   sql::number(emailRef)));
}

std::u16string MailMerge::GetEmailAddress(int32_t emailRef) {
    std::u16string address;
    return shared::trap_to_last_error(
        LastError, shared::error_number_text, [&] { return address; },
        [&] {
            address = automation::CStr(shared::GetSingleValue(
                u"SELECT isNull(email_address,'') FROM email WHERE email_ref= " + sql::number(emailRef)));
            // A missing row reads "False", which the check refuses too.
            if (!CheckEmailAddress(address)) address.clear();
            return address;
        });
}

}  // namespace mailmerge
