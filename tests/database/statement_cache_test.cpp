// The statement cache keeps one statement of each text, prepared once: a second one of a text lent
// out meanwhile is dropped when it comes back, the statement coming back stays when the cache is
// full, and statements lent out when the cache is cleared are dropped on their return.
#include "database/statement_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Counts {
    int prepared = 0;
    int alive = 0;
};

// Stands for a back end's statement: counts how many exist.
struct Fake {
    std::shared_ptr<Counts> counts;
    explicit Fake(std::shared_ptr<Counts> c) : counts(std::move(c)) { ++counts->alive; }
    Fake(Fake&& other) noexcept : counts(std::move(other.counts)) {}
    Fake& operator=(Fake&&) = delete;
    ~Fake() {
        if (counts) --counts->alive;
    }
    void recycle() {}
};

using Cache = db::StatementCache<Fake>;

TEST(StatementCache, KeepsOneStatementOfEachTextPreparedOnce) {
    auto counts = std::make_shared<Counts>();
    Cache cache(2);
    auto prepare = [&](std::u16string_view) {
        ++counts->prepared;
        return Fake(counts);
    };
    {
        Cache::Lent a = cache.lend(u"SELECT 1", prepare);
        // The same text while the first is out: a second statement, dropped when it comes back.
        Cache::Lent b = cache.lend(u"SELECT 1", prepare);
        EXPECT_EQ(cache.lent(), 2u);
    }
    EXPECT_EQ(counts->prepared, 2);
    EXPECT_EQ(counts->alive, 1);
    { Cache::Lent again = cache.lend(u"SELECT 1", prepare); }
    EXPECT_EQ(counts->prepared, 2);  // found, not prepared again

    // Full: the statement coming back takes the place of another one.
    { Cache::Lent x = cache.lend(u"SELECT 2", prepare); }
    { Cache::Lent y = cache.lend(u"SELECT 3", prepare); }
    EXPECT_EQ(counts->alive, 2);
    const int before = counts->prepared;
    { Cache::Lent y = cache.lend(u"SELECT 3", prepare); }
    EXPECT_EQ(counts->prepared, before);

    // Cleared while one is out: that one is dropped on its return.
    Cache::Lent out = cache.lend(u"SELECT 3", prepare);
    cache.clear();
    EXPECT_EQ(counts->alive, 1);
    out.give_back();
    EXPECT_EQ(counts->alive, 0);
    EXPECT_EQ(cache.lent(), 0u);
}

}  // namespace
