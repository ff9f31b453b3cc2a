// The writers' turns of one file: one writer at a time however the turn goes round, and a writer
// that gives up waiting (also one that waited long enough to be kept a turn) leaves the line, so
// the turns go on without it.
#include "database/sqlite/writer_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "automation/error.h"

namespace {

using db::sqlite::WriterTurn;
using db::sqlite::WriterTurns;
using namespace std::chrono_literals;

TEST(WriterTurns, OneWriterAtATimeWhoeverComesFirst) {
    const auto turns = WriterTurns::of_file("test:one-at-a-time");
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::atomic<int> done{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&, w] {
            for (int k = 0; k < 300; ++k) {
                WriterTurn turn(*turns, 30s);
                if (inside.fetch_add(1) != 0) overlapped = true;
                // Some turns long enough for the others to sleep, and to be kept turns in order.
                if ((k + w) % 50 == 0) std::this_thread::sleep_for(5ms);
                if ((k + w) % 150 == 0) std::this_thread::sleep_for(60ms);
                inside.fetch_sub(1);
                ++done;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(done, 8 * 300);
}

TEST(WriterTurns, AWriterThatGivesUpLeavesTheLine) {
    const auto turns = WriterTurns::of_file("test:gives-up");
    auto holder = std::make_unique<WriterTurn>(*turns, 1s);
    // Waits past the time after which it is kept a turn, then gives up with error 5.
    std::thread gives_up([&] {
        try {
            WriterTurn turn(*turns, 150ms);
            ADD_FAILURE() << "the turn was held by another writer";
        } catch (const automation::Error& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_NE(e.description().find(u"another writer kept it too long"), std::u16string::npos);
        }
    });
    gives_up.join();
    holder.reset();
    // The turn is free for the next writer, not kept for the one that left.
    std::thread next([&] { EXPECT_NO_THROW(WriterTurn(*turns, 10s)); });
    next.join();
    // And a thread already holding the turn is refused at once instead of waiting for itself.
    WriterTurn mine(*turns, 1s);
    EXPECT_THROW(WriterTurn(*turns, 10s), automation::Error);
}

}  // namespace
