#include "database/wal_checkpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/unit_of_work.h"
#include "support/test_database.h"

namespace {

// Writers and readers at once, harder than continuous page load: the log stays bounded, though
// three times its bound is written through it.
TEST(WalCheckpoints, TheLogStaysBoundedUnderContinuousWritesAndReads) {
    test_support::TestDatabase db;
    db::BackgroundCheckpoints checkpoints;
    const std::u16string cs = db.connection_string();
    const std::string wal = db.file().string() + "-wal";
    constexpr int64_t kToWrite = int64_t{96} << 20;
    const std::u16string text(2000, u'x');  // about a page of log a row

    std::atomic<int64_t> written{0};
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::atomic<std::uintmax_t> largest{0};
    // A budget for a loaded machine; the writers normally get through in a few seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto done = [&] { return written.load() >= kToWrite || std::chrono::steady_clock::now() > until; };

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; !done(); ++n) {
                try {
                    shared::in_one_transaction(cs, [&] {
                        for (int row = 0; row < 10; ++row)
                            shared::ExecuteSql(
                                u"INSERT INTO web_text (web_text_area, web_text_label, web_text) "
                                u"VALUES ('W" +
                                    automation::decimal(t) + u"', 'L" + automation::decimal(n) + u"', '" + text + u"')",
                                cs);
                    });
                    written += 10 * 4096;
                } catch (const automation::Error&) {
                    ++failures;
                }
            }
            db::Connection::CloseIdle();
        });
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!done()) {
                try {
                    // A reader that holds its snapshot a little while, row by row.
                    db::Connection c = db::Connection::Open(cs);
                    db::Recordset rs = c.Execute(u"SELECT web_text_ref FROM web_text ORDER BY web_text_ref DESC");
                    for (int i = 0; i < 50 && !rs.EOF(); ++i) rs.MoveNext();
                } catch (const automation::Error&) {
                    ++failures;
                }
            }
            db::Connection::CloseIdle();
        });
    std::thread watcher([&] {
        while (!stop) {
            std::error_code error;
            const auto size = std::filesystem::file_size(wal, error);
            if (!error) largest = std::max(largest.load(), size);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (auto& th : threads) th.join();
    stop = true;
    watcher.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_GE(written.load(), kToWrite) << "the writers did not get through in time";
    // A commit that finds the log past the hard limit checkpoints it: at most one transaction more.
    EXPECT_LT(largest.load(), static_cast<std::uintmax_t>(db::kWalHardLimit + (4 << 20)))
        << "largest log: " << largest.load();
}

}  // namespace
