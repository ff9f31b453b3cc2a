// Storing a rendered form's read-only list, and clearing old forms.
#include "automation/strings.h"
#include "formvalidator/form_validator.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"
#include "shared/unit_of_work.h"

namespace formvalidator {

void FormValidator::Commit() {
    const std::u16string guid = sql::text(sFormGuid);
    // One transaction, so a failing insert leaves no partly stored form that would pass unchecked
    // fields.
    shared::in_one_transaction(u"", [&] {
        // The committing page's path goes with the form when the validator serves a page.
        if (page_path_.empty())
            shared::ExecuteSql(
                u"INSERT INTO FormValidator "
                u"(FormGuid, "
                u"Securita, "
                u"InsertedDateTime) "
                u"VALUES (" +
                guid + u", " + sql::number(securita_) + u", " + u"GETDATE()) ");
        else
            shared::ExecuteSql(
                u"INSERT INTO FormValidator "
                u"(FormGuid, "
                u"Securita, "
                u"InsertedDateTime, "
                u"PagePath) "
                u"VALUES (" +
                guid + u", " + sql::number(securita_) + u", " + u"GETDATE(), " + sql::text(page_path_) + u") ");
        for (const ReadonlyEntry& entry : readonly_.entries())
            shared::ExecuteSql(
                u"INSERT INTO FormValidatorData "
                u"(FormGuid, "
                u"Name, "
                u"Value, "
                u"InsertedDateTime) "
                u"VALUES (" +
                guid + u", " + sql::text(entry.name) + u", " + sql::text(entry.value) + u", " + u"GETDATE()) ");
    });
}

void FormValidator::ClearData() {
    shared::ExecuteSql(
        u"DELETE FROM FormValidatorData "
        u"WHERE DATEDIFF(d,GETDATE(),InsertedDateTime) <= -2 ");
    shared::ExecuteSql(
        u"DELETE FROM FormValidator "
        u"WHERE DATEDIFF(d,GETDATE(),InsertedDateTime) <= -2 ");
}

}  // namespace formvalidator
