// Old stored forms go; the setting decides how old.
#include "host/stored_forms_expiry.h"

#include <gtest/gtest.h>

#include "automation/strings.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// Checks that old stored forms are deleted together with their data rows, and that a site setting
// decides the age. Tests insert forms with a chosen age through form(), pass the lifetime read
// from the settings to the removal, then count what is left. The database is new for each test, so
// the counts cover only the forms a test inserted.
class StoredFormsExpiry : public ::testing::Test {
protected:
    // A form with two data rows, inserted the given number of hours ago (local time, as GETDATE()).
    void form(const std::u16string& guid, int hours_ago) {
        const std::u16string hours = automation::from_utf8(std::to_string(hours_ago));
        // The age is subtracted by the database's own clock, so each dialect needs its own
        // expression.
        std::u16string when = test_support::on_postgresql() ? u"GETDATE() - CAST('" + hours + u" hours' AS interval)"
                                                            : u"datetime('now', 'localtime', '-" + hours + u" hours')";
        db_.exec(u"INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime) VALUES ('" + guid + u"', 1, " +
                 when + u")");
        for (const char16_t* name : {u"A", u"B"})
            db_.exec(u"INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES ('" + guid +
                     u"', '" + name + u"', 'v', " + when + u")");
    }
    Variant forms() const { return db_.value(u"SELECT COUNT(*) FROM FormValidator"); }
    Variant rows() const { return db_.value(u"SELECT COUNT(*) FROM FormValidatorData"); }
    test_support::TestDatabase db_;
};

}  // namespace

TEST_F(StoredFormsExpiry, FormsOlderThanTheLifetimeGoWithTheirRows) {
    // One hour either side of the default 24, so a lifetime wrong by a few hours would show.
    form(u"OLD", 25);
    form(u"NEW", 23);
    // The result counts forms and not rows: one form goes, though its two data rows go with it.
    EXPECT_EQ(host::remove_old_stored_forms(host::stored_form_lifetime()), 1);
    EXPECT_EQ(forms(), Variant(1));
    EXPECT_EQ(rows(), Variant(2));
    EXPECT_EQ(db_.value(u"SELECT FormGuid FROM FormValidator"), Variant(u"NEW"));
    EXPECT_EQ(host::remove_old_stored_forms(host::stored_form_lifetime()), 0);
}

TEST_F(StoredFormsExpiry, TheSiteSettingGivesTheLifetime) {
    EXPECT_EQ(host::stored_form_lifetime(), std::chrono::hours(24));
    for (const char16_t* unusable : {u"0", u"-3", u"two", u""}) {
        // Deleted first so that a single row holds the setting in each pass. Zero, negative,
        // non-numeric and empty settings fall back to the default of 24 hours.
        db_.exec(u"DELETE FROM web_config WHERE global_config = 'globalStoredFormHours'");
        db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalStoredFormHours', '" +
                 std::u16string(unusable) + u"')");
        EXPECT_EQ(host::stored_form_lifetime(), std::chrono::hours(24)) << automation::to_utf8(unusable);
    }
    // Works as an update because the last pass of the loop left its row in place.
    db_.exec(u"UPDATE web_config SET setting = '2' WHERE global_config = 'globalStoredFormHours'");
    EXPECT_EQ(host::stored_form_lifetime(), std::chrono::hours(2));
    // Both forms would survive the default of 24 hours; with a lifetime of 2 only the one aged 3
    // hours goes.
    form(u"THREE", 3);
    form(u"ONE", 1);
    EXPECT_EQ(host::remove_old_stored_forms(host::stored_form_lifetime()), 1);
    EXPECT_EQ(db_.value(u"SELECT FormGuid FROM FormValidator"), Variant(u"ONE"));
}
