// Writers of one SQLite file inside this process take turns on a lock of their own instead of
// sleeping in SQLite's busy handler: a writer waits until the one before it ends and goes on at
// once, and none waits much longer than 50 ms beyond the turns before it (how the
// turn goes round: writer_turns.cpp). The busy handler stays for writers in other processes. A
// turn is taken and given back on the same thread (a connection is used by one thread).
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace db::sqlite {

class WriterTurns {
public:
    // The turns of one database file, shared by every connection of this process to it.
    static std::shared_ptr<WriterTurns> of_file(const std::string& path);
    // The files some connection of this process has open, with their turns.
    static std::vector<std::pair<std::string, std::shared_ptr<WriterTurns>>> open_files();

    // Waits for this thread's turn; error 5 "database is locked" after timeout, or at once when this
    // thread already holds the turn through another connection (it would wait for itself).
    void acquire(std::chrono::milliseconds timeout);
    void release();

private:
    struct State;
    std::shared_ptr<State> state_;
    WriterTurns();
    // With the turns' lock held: waits until the turn is this thread's, or raises at the deadline.
    void wait_for_turn(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point started,
                       std::chrono::steady_clock::time_point deadline);
};

// Holds a turn for its lifetime when asked to.
class WriterTurn {
public:
    WriterTurn() = default;
    WriterTurn(WriterTurns& turns, std::chrono::milliseconds timeout) : turns_(&turns) { turns.acquire(timeout); }
    WriterTurn(WriterTurn&& other) noexcept : turns_(other.turns_) { other.turns_ = nullptr; }
    WriterTurn& operator=(WriterTurn&& other) noexcept {
        if (this != &other) {
            reset();
            turns_ = other.turns_;
            other.turns_ = nullptr;
        }
        return *this;
    }
    ~WriterTurn() { reset(); }
    bool held() const { return turns_ != nullptr; }
    void reset() {
        if (turns_) turns_->release();
        turns_ = nullptr;
    }

private:
    WriterTurns* turns_ = nullptr;
};

}  // namespace db::sqlite
