// The page's own database object: values bound to a statement's markers, and one transaction that
// the components' calls join.
#include <gtest/gtest.h>

#include "host/page_runner.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// GoogleTest builds a new fixture for each test, so the changes one test commits are not there
// when the next one starts from the Demo seed.
class PageDatabase : public ::testing::Test {
protected:
    // For pages expected to succeed: a failure is recorded with its description, yet the body is
    // still returned because EXPECT does not stop the test.
    std::string run(std::string_view page) {
        host::PageResult r = host::run_page_text(page, ".", "test.page", {});
        EXPECT_FALSE(r.failure) << (r.failure ? host::describe(*r.failure) : "");
        return r.body;
    }
    test_support::TestDatabase db_{test_support::Seed::Demo};
};

}  // namespace

TEST_F(PageDatabase, BoundValuesNeverBecomeSqlText) {
    // A value holding a quote and SQL is stored as it is, and finds the row again as a value.
    EXPECT_EQ(
        run("<% var db = Server.CreateObject('ADODB.Connection'); db.Open();"
            "db.Execute('UPDATE individual SET forenames = ? WHERE individual_ref = ?', [\"Jo'; DROP TABLE x --\", 1]);"
            "var rs = db.Execute('SELECT individual_ref FROM individual WHERE forenames = ?', [\"Jo'; DROP TABLE x "
            "--\"]); %>"
            "<%= rs.Fields(0) %>"),
        "1");
    // Called directly because run would report the expected failure as an error. The SQL has no
    // marker, so the refusal concerns the argument's type, not a count of values.
    host::PageResult r = host::run_page_text(
        "<% var db = Server.CreateObject('ADODB.Connection'); db.Open(); db.Execute('SELECT 1', 'not an array'); %>",
        ".", "test.page", {});
    ASSERT_TRUE(r.failure);
    EXPECT_NE(r.failure->description.find(u"must be an array"), std::u16string::npos);
}

TEST_F(PageDatabase, TransactionTakesTheComponentsCallsWithIt) {
    // The script block is left unclosed so that each run below can append its own ending. The page
    // updates one table and the component another, without being handed the connection.
    const char* change =
        "<% var db = Server.CreateObject('ADODB.Connection'); db.Open(); db.BeginTrans();"
        "db.Execute('UPDATE individual SET forenames = ? WHERE individual_ref = 1', ['Johnny']);"
        "Server.CreateObject('tamberlo257.address').UpdateTelephoneNumber(1, -1, -1, -1, 'Blank', '999');";
    // The three endings share one database, so the commit comes last: the earlier two must leave
    // John Paul and 496 0001 in place.
    run(std::string(change) + "db.RollbackTrans(); %>");
    EXPECT_EQ(db_.value(u"SELECT forenames FROM individual WHERE individual_ref = 1"), Variant(u"John Paul"));
    EXPECT_EQ(db_.value(u"SELECT number FROM telephone WHERE telephone_ref = 1"), Variant(u"496 0001"));

    run(std::string(change) + "db.Close(); %>");  // left open: rolled back
    EXPECT_EQ(db_.value(u"SELECT forenames FROM individual WHERE individual_ref = 1"), Variant(u"John Paul"));

    // The SELECT after the commit checks that the connection still executes statements once its
    // transaction has ended.
    run(std::string(change) + "db.CommitTrans(); db.Execute('SELECT 1'); %>");
    EXPECT_EQ(db_.value(u"SELECT forenames FROM individual WHERE individual_ref = 1"), Variant(u"Johnny"));
    EXPECT_EQ(db_.value(u"SELECT number FROM telephone WHERE telephone_ref = 1"), Variant(u"999"));
}
