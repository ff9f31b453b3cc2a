#include "shared/unit_of_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "support/test_database.h"

using automation::Variant;
using namespace shared;

namespace {

class UnitOfWorkTest : public ::testing::Test {
protected:
    // This row is the baseline, and inserting the same name again is how the cases make a
    // statement fail.
    void SetUp() override { db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('existing', '1')"); }

    // Gives the table as one text, such as existing=1; for the starting row. The fixed order lets
    // two dumps be compared as plain strings.
    std::u16string dump() const {
        std::u16string rows;
        db::Connection c = db::Connection::Open(db_.connection_string());
        for (db::Recordset rs = c.Execute(u"SELECT global_config, setting FROM web_config ORDER BY 1"); !rs.EOF();
             rs.MoveNext())
            rows += automation::text_or_empty(rs.Field(0)) + u"=" + automation::text_or_empty(rs.Field(1)) + u";";
        return rows;
    }
    // The row count as another thread sees it, on a connection of its own.
    int32_t count_elsewhere() const {
        // Starts at a value no count can have, so a query that gave nothing is not taken for an
        // empty table.
        int32_t n = -1;
        std::thread([&] {
            db::Connection c = db::Connection::Open(db_.connection_string());
            n = automation::CLng(c.Execute(u"SELECT count(*) FROM web_config").Field(0));
            c.Close();
            db::Connection::CloseIdle();
        }).join();
        return n;
    }
    // The name goes between the apostrophes as it is, so it must not contain one itself.
    static std::u16string insert(const char16_t* name) {
        return u"INSERT INTO web_config (global_config, setting) VALUES ('" + std::u16string(name) + u"', 'x')";
    }

    test_support::TestDatabase db_;
};

// Whichever way a statement fails, and whoever traps its error, nothing of the call stays.
TEST_F(UnitOfWorkTest, FailureAnywhereLeavesTheTablesAsBefore) {
    struct Case {
        const char* name;
        bool propagates;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"statement fails after two writes", true,
         [] {
             ExecuteSql(insert(u"a"));
             InsertAndGetIdentity(insert(u"b"));
             ExecuteSql(insert(u"existing"));
         }},
        // PostgreSQL ends the transaction at the failure: the body's next statement is refused, saying why.
        {"InsertAndGetIdentity traps the failure and the body goes on", test_support::on_postgresql(),
         [] {
             ExecuteSql(insert(u"a"));
             EXPECT_EQ(InsertAndGetIdentity(insert(u"existing")), Variant(false));
             ExecuteSql(insert(u"c"));
         }},
        {"an inner call fails and the outer body traps its error", false,
         [] {
             ExecuteSql(insert(u"a"));
             try {
                 in_one_transaction(u"", [] {
                     ExecuteSql(insert(u"b"));
                     automation::raise(5, u"refused");
                 });
             } catch (const automation::Error&) {
             }
             ExecuteSql(insert(u"c"));
         }},
        {"the component's own connection writes, then the body fails", true,
         [&] {
             db::Connection own = db::Connection::Open(db_.connection_string());
             own.Execute(insert(u"a"));
             own.Close();
             GetSingleValue(u"SELECT nosuchcolumn FROM web_config");
         }},
    };
    const std::u16string before = dump();
    for (const Case& c : cases) {
        bool threw = false;
        try {
            in_one_transaction(u"", c.body);
        } catch (const automation::Error&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.propagates) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        // The thread is out of the unit: the next write commits on its own.
        ExecuteSql(insert(u"after"));
        EXPECT_EQ(count_elsewhere(), 2) << c.name;
        ExecuteSql(u"DELETE FROM web_config WHERE global_config = 'after'");
    }
}

TEST_F(UnitOfWorkTest, NestedCallsAndOwnConnectionsJoinAndTheOutermostCommits) {
    const Variant id = in_one_transaction(u"", [&] {
        ExecuteSql(insert(u"a"));
        Variant inner = in_one_transaction(db_.connection_string(), [] { return InsertAndGetIdentity(insert(u"b")); });
        db::Connection own = db::Connection::Open(db_.connection_string());
        EXPECT_TRUE(own.IsJoined());
        own.BeginTrans();  // a level of the open transaction, not a second one
        own.Execute(insert(u"c"));
        own.CommitTrans();
        own.Close();
        // The starting row, a, b and c make four, all visible inside the unit. LookupValue gives
        // the count as text.
        EXPECT_EQ(LookupValue(u"SELECT count(*) FROM web_config"), Variant(u"4"));
        EXPECT_EQ(count_elsewhere(), 1);  // nothing is committed before the outermost call ends
        // The body's return value becomes the result of in_one_transaction, so the inner identity
        // passes out through both levels.
        return inner;
    });
    EXPECT_EQ(count_elsewhere(), 4);
    // The identity still leads to b, although c was inserted after it.
    EXPECT_EQ(GetSingleValue(u"SELECT global_config FROM web_config WHERE web_config_ref = " + automation::CStr(id)),
              Variant(u"b"));
}

// An AFTER INSERT trigger that writes an audit row does not change the identity the component gets.
TEST_F(UnitOfWorkTest, IdentityIsTheComponentsOwnRowDespiteAnAuditTrigger) {
    if (test_support::on_postgresql()) {
        db_.native(
            "CREATE TABLE audit (audit_ref integer GENERATED BY DEFAULT AS IDENTITY (START WITH 1001) PRIMARY KEY, "
            "what varchar(50)); INSERT INTO audit (audit_ref, what) VALUES (1000, 'start');"
            "CREATE FUNCTION audit_row() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN INSERT INTO audit (what) VALUES (NEW.global_config); RETURN NEW; END$$;"
            "CREATE TRIGGER audit_web_config AFTER INSERT ON web_config FOR EACH ROW EXECUTE FUNCTION audit_row();");
    } else {
        db_.exec(u"CREATE TABLE audit (audit_ref INTEGER PRIMARY KEY AUTOINCREMENT, what varchar(50))");
        db_.exec(u"INSERT INTO audit (audit_ref, what) VALUES (1000, 'start')");
        db_.native(
            "CREATE TRIGGER audit_web_config AFTER INSERT ON web_config BEGIN "
            "INSERT INTO audit (what) VALUES (NEW.global_config); END;");
    }
    int n = 0;
    for (const std::u16string& cs : {db_.connection_string(), db_.odbc_connection_string()}) {
        for (bool in_unit : {false, true}) {
            const std::u16string name = u"row" + automation::decimal(n++);
            auto run = [&] { return InsertAndGetIdentity(insert(name.c_str()), cs); };
            const Variant id = in_unit ? in_one_transaction(cs, run) : run();
            ASSERT_TRUE(id.is_numeric_type()) << automation::to_utf8(name);
            EXPECT_LT(automation::CLng(id), 1000) << automation::to_utf8(name);
            EXPECT_EQ(db_.value(u"SELECT global_config FROM web_config WHERE web_config_ref = " + automation::CStr(id)),
                      Variant(name));
        }
    }
    EXPECT_EQ(db_.value(u"SELECT count(*) FROM audit"), Variant(int32_t{5}));
}

// On PostgreSQL a unit that loses to a concurrent transaction runs again, whatever its body made of
// the failure, and the run again overlaps no other unit: one begun meanwhile waits for its end and
// then sees what it wrote.
TEST_F(UnitOfWorkTest, AUnitThatLostRunsAgainAloneWhateverItsBodyMadeOfTheFailure) {
    if (!test_support::on_postgresql()) GTEST_SKIP() << "only PostgreSQL's units conflict";
    // A statement on a connection of another thread, outside any unit.
    auto elsewhere = [&](const std::u16string& sql) {
        std::u16string value;
        std::thread([&] {
            db::Connection c = db::Connection::Open(db_.connection_string());
            db::Recordset rs = c.Execute(sql);
            if (!rs.EOF() && rs.FieldCount() > 0) value = automation::text_or_empty(rs.Field(0));
            rs.Close();
            c.Close();
            db::Connection::CloseIdle();
        }).join();
        return value;
    };
    const std::u16string read = u"SELECT setting FROM web_config WHERE global_config = 'existing'";
    struct Case {
        const char* name;
        std::function<void(const std::function<void()>&)> on_first_run;  // given the losing statement
    };
    const Case cases[] = {
        {"the conflict propagates", [](const std::function<void()>& lose) { lose(); }},
        {"the body traps it and goes on",
         [](const std::function<void()>& lose) {
             try {
                 lose();
             } catch (const automation::Error&) {
             }
         }},
        {"the body raises an error of its own instead",
         [](const std::function<void()>& lose) {
             try {
                 lose();
             } catch (const automation::Error&) {
                 automation::raise(5, u"the component's own error");
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere(u"UPDATE web_config SET setting = '1' WHERE global_config = 'existing'");
        int runs = 0;
        std::u16string seen_after;
        std::atomic<bool> later_ran{false};
        std::thread later;
        in_one_transaction(u"", [&] {
            ++runs;
            LookupValue(read);  // the snapshot
            const std::u16string update =
                u"UPDATE web_config SET setting = setting || 'B' WHERE global_config = 'existing'";
            if (runs == 1) {
                // A concurrent writer changes the row first: this run's update loses.
                elsewhere(u"UPDATE web_config SET setting = setting || 'A' WHERE global_config = 'existing'");
                c.on_first_run([&] { ExecuteSql(update); });
                return;
            }
            ExecuteSql(update);
            // A unit begun now waits until this one has ended.
            later = std::thread([&] {
                SetSharedConnectionString(db_.connection_string());
                in_one_transaction(u"", [&] {
                    seen_after = automation::text_or_empty(LookupValue(read));
                    later_ran = true;
                });
                db::Connection::CloseIdle();
            });
            const std::u16string waiting =
                u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event = "
                u"'advisory'";
            // Seen waiting once is enough: the server's view of a session's wait is a sample, and a
            // second look may miss a wait that is still going on.
            bool seen_waiting = false;
            for (int i = 0; i < 10000 && !(seen_waiting = elsewhere(waiting) == u"1"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(seen_waiting);
            EXPECT_FALSE(later_ran);
        });
        later.join();
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(elsewhere(read), u"1AB");
        EXPECT_EQ(seen_after, u"1AB");
    }
}

}  // namespace
