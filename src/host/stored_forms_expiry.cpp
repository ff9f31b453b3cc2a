/*
 * Deletes stored forms that have passed their age and registers that as a maintenance job. Each
 * run of the job reads the site setting first and hands the resulting lifetime to the deletion, so
 * a changed setting counts from the next run on.
 */
#include "host/stored_forms_expiry.h"

#include "automation/convert.h"
#include "database/database.h"
#include "host/maintenance.h"
#include "shared/db_helpers.h"
#include "shared/unit_of_work.h"

namespace host {

std::chrono::hours stored_form_lifetime() {
    db::Connection connection = shared::OpenConnection();
    db::Recordset rs =
        connection.Execute(u"SELECT setting FROM web_config WHERE global_config = ?",
                           std::vector<automation::Variant>{automation::Variant(u"globalStoredFormHours")});
    if (rs.EOF() || !rs.Field(0).is_string()) return kDefaultStoredFormLifetime;
    const std::u16string text = rs.Field(0).as_string();
    int64_t hours = 0;
    for (char16_t c : text) {
        // The size is tested before a digit is added, so hours is at most 10000009 and cannot
        // overflow. "48" gives 4, then 48; "-1", "1.5" and "24 " contain a character that is no
        // digit and give the default.
        if (c < u'0' || c > u'9' || hours > 1000000) return kDefaultStoredFormLifetime;
        hours = hours * 10 + (c - u'0');
    }
    return hours > 0 ? std::chrono::hours(hours) : kDefaultStoredFormLifetime;
}

int remove_old_stored_forms(std::chrono::hours lifetime) {
    // The server's local time, as GETDATE() wrote the rows' InsertedDateTime.
    automation::Date now = automation::Now();
    // Date serials count days, so 36 hours take off 1.5. The one cutoff serves the count and both
    // deletions.
    automation::Variant cutoff(automation::Date{now.serial - static_cast<double>(lifetime.count()) / 24.0});
    std::vector<automation::Variant> values{cutoff};
    return shared::in_one_transaction(u"", [&] {
        db::Connection connection = shared::OpenConnection();
        db::Recordset count =
            connection.Execute(u"SELECT COUNT(*) FROM FormValidator WHERE InsertedDateTime < ?", values);
        int removed = automation::CLng(count.Field(0));
        count.Close();
        connection.Execute(u"DELETE FROM FormValidatorData WHERE InsertedDateTime < ?", values);
        connection.Execute(u"DELETE FROM FormValidator WHERE InsertedDateTime < ?", values);
        return removed;
    });
}

void add_stored_forms_job(Maintenance& maintenance) {
    maintenance.add("stored forms", kStoredFormCheckEvery, [] { remove_old_stored_forms(stored_form_lifetime()); });
}

}  // namespace host
