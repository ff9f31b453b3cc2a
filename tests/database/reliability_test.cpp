/*
 * Exercises the shared query helpers and db::Connection against a real test database where they
 * are most likely to break: under parallel writers, after a batch that fails halfway, beside the
 * thread's own open transaction, with texts full of SQL punctuation, and when sessions return to
 * the pool. Rows go in through the helpers or a Connection, and are then read back by key or
 * counted through db_, so a wrong answer from one path shows up in the other. Two tests depend on
 * SQLite behaviour and skip themselves on PostgreSQL.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/labels.h"
#include "shared/module_state.h"
#include "shared/text_helpers.h"
#include "support/test_database.h"

using automation::Variant;
using namespace shared;

namespace {

class Reliability : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this member is created before the body and
    // destroyed after it. The whole-table counts below rely on starting without rows from another
    // test.
    test_support::TestDatabase db_;
};

TEST_F(Reliability, EightThreadsInsertAndReadWithoutLossOrLocking) {
    constexpr int kThreads = 8, kRows = 1000;
    // Worker threads only count their failures here; the main thread checks the total once they
    // have been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            module_state().text_id = t;  // each thread's own state
            const std::u16string area = u"T" + automation::decimal(t);
            for (int i = 0; i < kRows; ++i) {
                // An exception that left the thread function would end the whole process through
                // std::terminate, so an Error is counted instead.
                try {
                    Variant id = InsertAndGetIdentity(
                        u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('" + area +
                            u"', 'L', " + automation::decimal(i) + u", 'x')",
                        db_.connection_string());
                    // A failed insert can come back as a Variant holding false instead of an
                    // exception, as the next test shows, so the type is checked before the number
                    // is used as a key.
                    if (!id.is_numeric_type() || automation::CLng(id) <= 0) {
                        ++failures;
                        continue;
                    }
                    // Reading the row back by the returned key proves the key belongs to this
                    // thread's insert. Thread 3 at i = 17 must get "T3/17"; a key mixed up with
                    // another thread's would give a different area or number.
                    Variant back = GetSingleValue(
                        u"SELECT web_text_area || '/' || text_id FROM web_text WHERE "
                        u"web_text_ref = " +
                        automation::CStr(id));
                    if (back != Variant(area + u"/" + automation::decimal(i)) || module_state().text_id != t)
                        ++failures;
                } catch (const automation::Error&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT count(*) FROM web_text")), kThreads * kRows);
    // The pairs run from T0/0 to T7/999, so 8 * 1000 = 8000 distinct ones are expected. Together
    // with the plain count this rules out a lost row hidden by a doubled one.
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT count(DISTINCT web_text_area || '/' || text_id) FROM web_text")),
              kThreads * kRows);
}

TEST_F(Reliability, FailingStatementLeavesNoTransactionOpen) {
    db::Connection c = db::Connection::Open(db_.connection_string());
    // The first insert succeeds inside the transaction and the repeated 'a' makes the batch throw,
    // so the connection is closed with the transaction begun but neither committed nor rolled back
    // by the test.
    EXPECT_THROW(c.Execute(u"BEGIN TRANSACTION\r\nINSERT INTO web_config (global_config) VALUES ('a')\r\n"
                           u"INSERT INTO web_config (global_config) VALUES ('a')"),
                 automation::Error);
    c.Close();
    // This insert fails too, but the helper reports it as false rather than by throwing.
    EXPECT_EQ(InsertAndGetIdentity(u"INSERT INTO web_config (global_config) VALUES (NULL)"), Variant(false));
    // The pooled connections are back in autocommit: the half-done transaction is gone and others write at once.
    db::Connection again = db::Connection::Open(db_.connection_string());
    again.Execute(u"INSERT INTO web_config (global_config) VALUES ('b')");
    // Only 'b' may be there: a count of 2 would mean the first 'a' outlived its failed batch.
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT count(*) FROM web_config")), 1);
    EXPECT_EQ(db_.value(u"SELECT global_config FROM web_config"), Variant(u"b"));
}

// A thread that writes through a second connection while its first holds a transaction would wait
// for itself: it is told at once, and the first connection's transaction is untouched.
TEST_F(Reliability, WritingBesideOwnOpenTransactionFailsAtOnce) {
    if (test_support::on_postgresql()) GTEST_SKIP() << "a PostgreSQL server takes writers side by side";
    db::Connection first = db::Connection::Open(db_.connection_string());
    first.BeginTrans();
    first.Execute(u"INSERT INTO web_config (global_config) VALUES ('first')");
    db::Connection second = db::Connection::Open(db_.connection_string());
    // The clock starts after both connections are open, so only the refused write is timed.
    // Staying under a second shows that it did not sit out a lock timeout.
    const auto started = std::chrono::steady_clock::now();
    try {
        second.Execute(u"INSERT INTO web_config (global_config) VALUES ('second')");
        ADD_FAILURE() << "the second write did not fail";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_NE(e.description().find(u"database is locked"), std::u16string::npos);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    first.CommitTrans();
    // Had the second write landed, group_concat would list both values.
    EXPECT_EQ(db_.value(u"SELECT group_concat(global_config) FROM web_config"), Variant(u"first"));
}

TEST_F(Reliability, AwkwardTextsRoundTripThroughEveryHelper) {
    // The texts hold what quoting or translation could trip over: quotes, a comment opener, a
    // semicolon with a statement behind it, characters outside ASCII including a surrogate pair,
    // and a plus and isNull that would be rewritten outside a literal.
    const std::u16string texts[] = {u"O'Brien",           u"a -- b",       u"x; DROP TABLE web_text; --",
                                    u"\"quoted\" 'both'", u"Zoë Ж 中文 😀", u"[/VAR] + 'x' + isNull(a,b)"};
    // Matches the text_id of the rows inserted below; GetWebText is not passed one.
    module_state().text_id = 1;
    int n = 0;
    for (const auto& text : texts) {
        const std::u16string key = u"k" + automation::decimal(n++);
        Variant id = InsertAndGetIdentity(
            u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) "
            u"VALUES ('" +
            SqlQuote(text) + u"', '" + key + u"', 1, '" + SqlQuote(text) + u"')");
        ASSERT_TRUE(id.is_numeric_type()) << automation::to_utf8(text);
        // The row is found by its plain key (k0, k1 and so on) and its label then becomes the text
        // itself. The two lookups by label below depend on this step.
        ExecuteSql(u"UPDATE web_text SET web_text_label = '" + SqlQuote(text) + u"' WHERE web_text_label = '" + key +
                   u"'");
        EXPECT_EQ(GetSingleValue(u"SELECT web_text FROM web_text WHERE web_text_ref = " + automation::CStr(id)),
                  Variant(text));
        EXPECT_EQ(LookupValue(u"SELECT web_text_area FROM web_text WHERE web_text_label = '" + SqlQuote(text) + u"'"),
                  Variant(text));
        EXPECT_EQ(GetWebText(text, text, u"d"), Variant(text));
        db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('" + SqlQuote(text) + u"', '" +
                 SqlQuote(text) + u"')");
        EXPECT_EQ(GetConfigSetting(text, 3), Variant(text));
    }
    // One row for each of the six texts, which also shows that the DROP TABLE text was stored and
    // not run.
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT count(*) FROM web_text")), 6);
}

}  // namespace

// A closed connection's session goes back to its thread's pool and is the next one opened; a
// connection open while its pool is dropped (CloseIdle) closes its session instead of pooling it.
TEST_F(Reliability, SessionsComeBackToThePoolUnlessItWasDropped) {
    if (test_support::on_postgresql()) GTEST_SKIP() << "a temporary table marks a SQLite session";
    // A temporary table is visible only to the SQLite session that created it, so a query on it
    // succeeds in that session and throws in another.
    auto marked = [&](db::Connection& c) {
        try {
            c.Execute(u"SELECT count(*) FROM temp.session_mark");
            return true;
        } catch (const automation::Error&) {
            return false;
        }
    };
    {
        db::Connection c = db::Connection::Open(db_.connection_string());
        c.Execute(u"CREATE TEMP TABLE session_mark (x int)");
    }
    db::Connection again = db::Connection::Open(db_.connection_string());
    EXPECT_TRUE(marked(again));
    // The connection is still open here, so its session is not idle in the pool; what is tested is
    // that the later Close does not put it back.
    db::Connection::CloseIdle(db_.connection_string());
    again.Close();
    db::Connection after = db::Connection::Open(db_.connection_string());
    EXPECT_FALSE(marked(after));
}
