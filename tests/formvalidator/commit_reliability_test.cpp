// Many threads storing forms at once: every form is stored whole and no writer is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "formvalidator/form_validator.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// Sixteen threads build, fill and commit a new form in a loop until a shared deadline; then the
// tallies kept in memory are compared with the rows in both tables.
TEST(CommitReliability, SixteenThreadsCommittingForTenSecondsLoseNothing) {
    test_support::TestDatabase db;
    constexpr int kThreads = 16, kFields = 5;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::atomic<int> committed{0};
    std::atomic<int> failures{0};
    std::vector<std::u16string> first_errors(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (std::chrono::steady_clock::now() < until) {
                formvalidator::FormValidator fv;
                fv.Connection(Variant(db.connection_string()));
                fv.Securita(Variant(t));
                for (int f = 0; f < kFields; ++f)
                    fv.Readonly(u"field" + automation::decimal(f), u"value " + automation::decimal(t), true);
                try {
                    fv.Commit();
                    ++committed;
                } catch (const automation::Error& e) {
                    // The post-increment returns the earlier count, so at most one thread sees 0
                    // and writes its own slot; no lock is needed.
                    if (failures++ == 0) first_errors[t] = e.description();
                }
            }
            db::Connection::CloseIdle();
        });
    for (auto& th : threads) th.join();
    for (const auto& e : first_errors) EXPECT_EQ(e, u"") << automation::to_utf8(e);
    EXPECT_EQ(failures.load(), 0);
    // More than 16 commits means that at least one thread got through its loop twice.
    EXPECT_GT(committed.load(), kThreads);
    EXPECT_EQ(db.value(u"SELECT count(*) FROM FormValidator"), Variant(int32_t{committed.load()}));
    // With 200 commits this must be 1000. The total alone would accept one form with four rows and
    // another with six, which the grouped query below refuses; that query in turn cannot see a
    // form with no rows, which this total reveals.
    EXPECT_EQ(db.value(u"SELECT count(*) FROM FormValidatorData"), Variant(int32_t{committed.load() * kFields}));
    // Every form is whole: five rows under each identifier.
    EXPECT_EQ(db.value(u"SELECT count(*) FROM (SELECT FormGuid FROM FormValidatorData GROUP BY FormGuid "
                       u"HAVING count(*) <> 5) AS incomplete"),
              Variant(int32_t{0}));
}

}  // namespace
