/*
 * Lets one writer at a time work on a database file, in the order they asked. of_file gives users
 * of the same path one shared object, on which acquire and release must be paired.
 */
#include "shared/database/sqlite/writer_turns.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "shared/database/provider_error.h"

namespace db::sqlite {

// A ticket lock: each writer draws the next ticket and waits until it is served, so turns go in the
// order asked. A writer that gives up leaves its ticket to be skipped.
struct WriterTurns::State {
    std::mutex mutex;
    std::condition_variable turn_changed;
    uint64_t next_ticket = 0;
    uint64_t serving = 0;
    bool held = false;
    std::thread::id holder;
    std::set<uint64_t> abandoned;

    // With serving at 5 and tickets 5, 6 and 8 abandoned, serving moves to 7 and 8 stays for
    // later.
    void skip_abandoned() {
        while (!abandoned.empty() && *abandoned.begin() == serving) {
            abandoned.erase(abandoned.begin());
            ++serving;
        }
    }
};

WriterTurns::WriterTurns() : state_(std::make_shared<State>()) {}

// The registry holds weak pointers, so the turns of a file end with their last user.
std::shared_ptr<WriterTurns> WriterTurns::of_file(const std::string& path) {
    static std::mutex registry_mutex;
    static std::unordered_map<std::string, std::weak_ptr<WriterTurns>> registry;
    std::lock_guard lock(registry_mutex);
    std::weak_ptr<WriterTurns>& slot = registry[path];
    if (auto turns = slot.lock()) return turns;
    std::shared_ptr<WriterTurns> turns(new WriterTurns());
    slot = turns;
    return turns;
}

[[noreturn]] static void locked(const char16_t* why) {
    raise_provider(SQLITE_BUSY, std::u16string(u"database is locked (") + why + u")", u"SQLite");
}

void WriterTurns::acquire(std::chrono::milliseconds timeout) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    // Checked before a ticket is drawn: the thread would otherwise wait for itself until the
    // timeout.
    if (s.held && s.holder == std::this_thread::get_id())
        locked(u"this thread is already writing to it through another connection");
    const uint64_t ticket = s.next_ticket++;
    const bool served = s.turn_changed.wait_for(lock, timeout, [&] { return !s.held && s.serving == ticket; });
    if (!served) {
        s.abandoned.insert(ticket);
        // With nobody holding the turn, no release is due that would skip the ticket.
        if (!s.held) s.skip_abandoned();
        s.turn_changed.notify_all();
        locked(u"another writer kept it too long");
    }
    s.held = true;
    s.holder = std::this_thread::get_id();
}

void WriterTurns::release() {
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.held = false;
        s.holder = {};
        ++s.serving;
        s.skip_abandoned();
    }
    // Wakes all waiters, since only the one whose ticket is served can go on.
    s.turn_changed.notify_all();
}

}  // namespace db::sqlite
