// Merges database values into e-mail text. The site defines merge fields (a marker text, a
// description and a query yielding the field's value for one member); a page loads the fields a
// permission group may use, offers them as options, and builds each recipient's text with
// BuildEmailText. The class also lists e-mail addresses as options and reads and checks single
// addresses. One object serves one page; the page settings live on the thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "automation/dictionary.h"
#include "automation/variant.h"
#include "shared/debug_convention.h"
#include "shared/page_settings.h"

namespace mailmerge {

class MailMerge : public shared::PageSettings {
public:
    MailMerge();

    // The last query recorded (a trapped failure's query, or the member query of BuildEmailText).
    std::u16string LastSql;
    // The last error recorded: "number: description", or a message of this class.
    std::u16string LastError;
    // While true, BuildEmailText (re)loads the merge-SQL list and GetMergeFields the merge-field
    // list; only the page sets them to false.
    bool clearSqlMergeObj = true;
    bool clearMergeObj = true;

    // The lists as platform dictionaries: key the marker text, item the description or the SQL.
    automation::Object MergeFieldList() const { return merge_fields_; }
    automation::Object MergeSqlList() const { return merge_sql_; }

    // Merge lists (merge_lists.cpp). Adding a key already present fails with error 457.
    void addMergeField(const automation::Variant& Description, const automation::Variant& MergeField);
    void addSqlField(const automation::Variant& sql, const automation::Variant& MergeField);
    std::u16string ReturnMergeOptionsList();
    void ClearMergeList();
    void ClearSqlList();
    void GetMergeFields(int32_t group, bool clear, const std::u16string& connectionString);

    // E-mail addresses (email_addresses.cpp).
    std::u16string GetEmailAddresses(const std::u16string& emailRefs, const std::u16string& connectionString);
    bool CheckEmailAddress(const std::u16string& emailAddress);
    int32_t GetIndividualRef(int32_t emailRef);
    std::u16string GetEmailAddress(int32_t emailRef);

    // The merge itself (build_email_text.cpp). emailBody holds the merged text afterwards; the
    // result is that text, or "" when a value was missing and ReturnIfMergeValuesFalse is true.
    std::u16string BuildEmailText(std::u16string& emailBody, int32_t emailRef, int32_t group,
                                  bool ReturnIfMergeValuesFalse, const std::u16string& connectionString);

private:
    void LoadSqlFields(int32_t group);
    int32_t GetMemberRef(int32_t individualRef, int32_t organisationRef);
    // Runs body under the debug convention; a trapped failure also records sql, the query being
    // built or run, in LastSql.
    template <class Fallback, class Body>
    auto trapped_with_sql(const std::u16string& sql, Fallback&& fallback, Body&& body) {
        auto describe = [&](const automation::Error& error) {
            LastSql = sql;
            return shared::error_number_text(error);
        };
        return shared::trap_to_last_error(LastError, describe, std::forward<Fallback>(fallback),
                                          std::forward<Body>(body));
    }

    std::shared_ptr<automation::Dictionary> merge_fields_;
    std::shared_ptr<automation::Dictionary> merge_sql_;
};

}  // namespace mailmerge
