/*
 * Runs the shared SQL helpers on a test database and checks what they give for ordinary, blank,
 * null and absent values and for statements that fail. The helpers draw on one shared connection
 * string: a string passed to a call replaces it and serves later calls, and with none set they
 * raise an error. Tests of that rule therefore clear the string first. Settings come from a
 * dictionary in the module state when it holds the name, and otherwise from the web_config table.
 */
#include "shared/db_helpers.h"

#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "shared/module_state.h"
#include "support/test_database.h"

using automation::Variant;
using namespace shared;

namespace {

class DbHelpers : public ::testing::Test {
protected:
    test_support::TestDatabase db_;
};

TEST_F(DbHelpers, SingleValueIsTrimmedTextOrFalse) {
    // GetSingleValue gives False for null, blank text and no row alike, while LookupValue gives
    // empty text for the same three. A number comes back as text from both.
    struct {
        const char16_t* sql;
        Variant single, lookup;
    } cases[] = {
        {u"SELECT '  padded  '", Variant(u"padded"), Variant(u"padded")},
        {u"SELECT 42", Variant(u"42"), Variant(u"42")},
        {u"SELECT NULL", Variant(false), Variant(u"")},
        {u"SELECT ''", Variant(false), Variant(u"")},
        {u"SELECT '   '", Variant(false), Variant(u"")},
        {u"SELECT 1 WHERE 1 = 0", Variant(false), Variant(u"")},
    };
    for (const auto& c : cases) {
        // The first eight characters label a failing case. Each statement is longer than that, so
        // the range stays inside the literal.
        EXPECT_EQ(GetSingleValue(c.sql), c.single) << std::string(c.sql, c.sql + 8);
        EXPECT_EQ(LookupValue(c.sql), c.lookup);
    }
}

TEST_F(DbHelpers, ConnectionStringCarriesToLaterCalls) {
    SetSharedConnectionString(u"");
    EXPECT_THROW(GetSingleValue(u"SELECT 1"), automation::Error);
    // Passing the string works for this call and also stores it, so the calls after it need no
    // argument.
    EXPECT_EQ(GetSingleValue(u"SELECT 1", db_.connection_string()), Variant(u"1"));
    EXPECT_EQ(GetConnectionString(), db_.connection_string());
    ExecuteSql(u"INSERT INTO web_config (global_config, setting) VALUES ('a', 'b')");
    EXPECT_EQ(LookupValue(u"SELECT setting FROM web_config WHERE global_config = 'a'"), Variant(u"b"));
}

// A component's own connection follows the same rule as the helpers.
TEST_F(DbHelpers, OpenConnectionAppliesTheConnectionStringRule) {
    SetSharedConnectionString(u"");
    EXPECT_THROW(OpenConnection(), automation::Error);
    db::Connection c = OpenConnection(db_.connection_string());
    EXPECT_EQ(GetConnectionString(), db_.connection_string());
    EXPECT_EQ(OpenConnection().Execute(u"SELECT 7").Field(0), Variant(int32_t{7}));
}

TEST_F(DbHelpers, InsertGivesIdentityOrFalse) {
    Variant first = InsertAndGetIdentity(u"INSERT INTO web_config (global_config, setting) VALUES ('x', '1')");
    Variant second = InsertAndGetIdentity(u"INSERT INTO web_config (global_config, setting) VALUES ('y', '2')");
    // False is the answer for a failed insert, so the type is checked before the value is used as
    // a number.
    ASSERT_TRUE(first.is_numeric_type());
    EXPECT_EQ(automation::CLng(second), automation::CLng(first) + 1);
    // A failing insert is turned into False, but a missing connection string still raises, as the
    // last check shows.
    EXPECT_EQ(InsertAndGetIdentity(u"INSERT INTO no_such_table (a) VALUES (1)"), Variant(false));
    // An insert that adds no row has no identity.
    EXPECT_EQ(InsertAndGetIdentity(u"INSERT INTO web_config (global_config) SELECT 'z' WHERE 1 = 0"), Variant(false));
    SetSharedConnectionString(u"");
    EXPECT_THROW(InsertAndGetIdentity(u"INSERT INTO web_config (global_config) VALUES ('q')"), automation::Error);
}

TEST_F(DbHelpers, ConfigSettingFromDictionaryOrTable) {
    // With no setting stored, the second argument decides the empty answer: 4 gives False, 1 gives
    // zero and 3 gives empty text.
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 4), Variant(false));
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 1), Variant(int16_t{0}));
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 3), Variant(u""));
    db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalEnablePaf', 'TRUE')");
    db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('O''Brien', '7')");
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 4), Variant(true));
    EXPECT_EQ(GetConfigSetting(u"O'Brien", 1), Variant(int16_t{7}));

    auto dict = std::make_shared<automation::Dictionary>();
    dict->Add(Variant(u"other"), Variant(u"x"));
    module_state().web_config = dict;
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 4), Variant(true));  // not in it: the table is asked
    // A null entry counts as found, so the TRUE in the table is not used. It reads as empty text
    // but cannot become a number.
    dict->Add(Variant(u"globalEnablePaf"), Variant::null());
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 3), Variant(u""));
    EXPECT_THROW(GetConfigSetting(u"globalEnablePaf", 1), automation::Error);
    dict->SetItem(Variant(u"globalEnablePaf"), Variant(u"12"));
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 1), Variant(int16_t{12}));
    // 9 is not one of the forms tried above, and the value comes back as its text.
    EXPECT_EQ(GetConfigSetting(u"globalEnablePaf", 9), Variant(u"12"));
}

// Unlike InsertAndGetIdentity, these helpers let the database error through to the caller.
TEST_F(DbHelpers, FailingStatementRaises) {
    EXPECT_THROW(ExecuteSql(u"UPDATE no_such_table SET a = 1"), automation::Error);
    EXPECT_THROW(GetSingleValue(u"SELECT nonsense FROM web_config"), automation::Error);
}

}  // namespace
