// The merge-field and merge-SQL lists: filled by the page or from the permission group's rows of
// web_mailmerge, and offered as HTML options.
#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "mailmerge/mail_merge.h"
#include "shared/db_helpers.h"
#include "shared/labels.h"
#include "shared/sql_literals.h"
#include "shared/text_helpers.h"

namespace mailmerge {

using automation::Variant;

namespace {

// The merge fields of a permission group with one more column of web_mailmerge.
std::u16string group_fields_query(std::u16string_view column, int32_t group) {
    return u"SELECT m.merge_field , m." + std::u16string(column) +
           u" FROM web_mailmerge m JOIN web_mailmerge_permission p ON p.web_mailmerge_ref = m.web_mailmerge_ref AND "
           u"web_mailmerge_group_ref = " +
           sql::number(group) + u" ORDER BY m.merge_description";
}

// Calls add(first column, second column) as texts for every row of sql, in order.
template <class Add>
void for_each_pair(const std::u16string& sql, Add&& add) {
    db::Connection connection = shared::OpenConnection();
    for (db::Recordset rs = connection.Execute(sql); !rs.EOF(); rs.MoveNext())
        add(automation::text_or_empty(rs.Field(0)), automation::text_or_empty(rs.Field(1)));
}

}  // namespace

MailMerge::MailMerge()
    : merge_fields_(std::make_shared<automation::Dictionary>()),
      merge_sql_(std::make_shared<automation::Dictionary>()) {}

void MailMerge::addMergeField(const Variant& Description, const Variant& MergeField) {
    merge_fields_->Add(MergeField, Description);
}

void MailMerge::addSqlField(const Variant& sql, const Variant& MergeField) {
    merge_sql_->Add(MergeField, sql);
}

void MailMerge::ClearMergeList() {
    merge_fields_->RemoveAll();
}

void MailMerge::ClearSqlList() {
    merge_sql_->RemoveAll();
}

std::u16string MailMerge::ReturnMergeOptionsList() {
    std::u16string options;
    for (const Variant& key : merge_fields_->Keys()) {
        const std::u16string field = automation::CStr(key);
        const std::u16string description = automation::text_or_empty(*merge_fields_->Find(key));
        // The marker is site data written as it is stored, as label texts are.
        options += u"<option value=\"" + field + u"\">" +
                   automation::CStr(shared::GetWebText(u"MailMerge", field, description)) + u"</option>";
    }
    return options;
}

void MailMerge::GetMergeFields(int32_t group, bool clear, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    if (clear) {
        merge_fields_->RemoveAll();
        clearMergeObj = true;
    }
    if (!clearMergeObj) return;
    const std::u16string sql = group_fields_query(u"merge_description", group);
    trapped_with_sql(sql, 0, [&] {
        for_each_pair(sql, [&](std::u16string field, std::u16string description) {
            merge_fields_->Add(Variant(std::move(field)), Variant(std::move(description)));
        });
    });
}

void MailMerge::LoadSqlFields(int32_t group) {
    if (!clearSqlMergeObj) return;
    const std::u16string sql = group_fields_query(u"merge_sql", group);
    trapped_with_sql(sql, 0, [&] {
        // Run again for every message while the page keeps the flag: the rows the list holds
        // already are passed over without reading their SQL.
        db::Connection connection = shared::OpenConnection();
        for (db::Recordset rs = connection.Execute(sql); !rs.EOF(); rs.MoveNext()) {
            std::u16string field = automation::text_or_empty(rs.Field(0));
            // A field the list already holds keeps its SQL.
            if (merge_sql_->FindText(field)) continue;
            merge_sql_->Add(Variant(std::move(field)), Variant(automation::text_or_empty(rs.Field(1))));
        }
    });
}

}  // namespace mailmerge
