#include "database/sqlite/writer_turns.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "base/spin_wait.h"
#include "database/provider_error.h"

namespace db::sqlite {

// How long a writer that finds the turn taken looks for it before it sleeps.
constexpr auto kLookBeforeSleeping = std::chrono::microseconds(50);
// How long a writer woken to take the next turn looks for it before it sleeps again: a turn or two.
constexpr auto kWokenLooksFor = std::chrono::microseconds(300);
// How long a writer waits before the turn is kept for it, in the order such writers came. Long
// enough that the page host's writers, which run their pages between their turns, are seldom kept
// turns (a turn kept for a writer that is not running waits for it to be scheduled), short enough
// to bound the wait of a writer beside writers that want the turn again at once.
constexpr auto kStarvingAfter = std::chrono::milliseconds(50);

// The turn goes to a writer that is running: under load the writer that asked first is often not,
// and the turn would wait for it to be scheduled. So a free turn is taken by whoever looks first,
// writers that find it taken look a moment and then sleep, and the writer ending its turn wakes the
// longest sleeping one, which then looks for the next free turn (its waking overlaps the turns
// before it). A writer that has waited kStarvingAfter is not left to chance any longer: the turn
// is then handed from one such writer to the next in the order they came, and no other takes it,
// so no writer waits much longer than that whatever the others do.
struct WriterTurns::State {
    struct Waiter {
        std::condition_variable wake;
        std::atomic<bool> given{false};  // handed this writer's turn
        bool sleeping = false;           // the rest under mutex
        bool starving = false;
        std::list<Waiter*>::iterator in_waiting, in_starving;
    };
    std::mutex mutex;
    bool taken = false;
    std::atomic<bool> free{true};  // !taken and none starving: worth a try, for writers looking
    std::atomic<int> looking{0};   // writers looking for the turn now (a free turn finds a taker)
    std::list<Waiter*> waiting;    // every waiting writer, in the order they came
    std::list<Waiter*> starving;   // those past kStarvingAfter, in the order they came
    std::atomic<std::thread::id> holder{};

    // Under mutex: takes the turn for w when it is free and nobody is kept waiting for it.
    bool take(Waiter& w) {
        if (taken || (!starving.empty() && starving.front() != &w)) return false;
        taken = true;
        free.store(false, std::memory_order_relaxed);
        leave(w);
        return true;
    }
    // Under mutex: w waits no more.
    void leave(Waiter& w) {
        waiting.erase(w.in_waiting);
        if (w.starving) starving.erase(w.in_starving);
    }
    // Under mutex: wakes the first sleeping writer of a line so that it looks for its turn.
    static void wake_first(std::list<Waiter*>& line) {
        for (Waiter* w : line) {
            if (w->sleeping) {
                w->wake.notify_one();
                return;
            }
        }
    }
};

WriterTurns::WriterTurns() : state_(std::make_shared<State>()) {}

namespace {

std::mutex registry_mutex;
std::unordered_map<std::string, std::weak_ptr<WriterTurns>> registry;

}  // namespace

std::vector<std::pair<std::string, std::shared_ptr<WriterTurns>>> WriterTurns::open_files() {
    std::lock_guard lock(registry_mutex);
    std::vector<std::pair<std::string, std::shared_ptr<WriterTurns>>> files;
    for (auto it = registry.begin(); it != registry.end();) {
        if (auto turns = it->second.lock()) {
            files.emplace_back(it->first, std::move(turns));
            ++it;
        } else {
            it = registry.erase(it);
        }
    }
    return files;
}

std::shared_ptr<WriterTurns> WriterTurns::of_file(const std::string& path) {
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
    if (s.holder.load(std::memory_order_relaxed) == std::this_thread::get_id())
        locked(u"this thread is already writing to it through another connection");
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + timeout;
    std::unique_lock lock(s.mutex);
    if (!s.taken && s.starving.empty()) {
        s.taken = true;
        s.free.store(false, std::memory_order_relaxed);
    } else {
        wait_for_turn(lock, started, deadline);
    }
    lock.unlock();
    s.holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void WriterTurns::wait_for_turn(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point started,
                                std::chrono::steady_clock::time_point deadline) {
    State& s = *state_;
    State::Waiter me;
    me.in_waiting = s.waiting.insert(s.waiting.end(), &me);
    auto given = [&] { return me.given.load(std::memory_order_acquire); };
    for (auto look = kLookBeforeSleeping;;) {
        // Looking is done without the lock; a turn handed over is this writer's at once.
        lock.unlock();
        s.looking.fetch_add(1, std::memory_order_relaxed);
        base::spin_until([&] { return given() || s.free.load(std::memory_order_relaxed); }, look);
        s.looking.fetch_sub(1, std::memory_order_relaxed);
        lock.lock();
        if (given() || s.take(me)) return;
        const auto now = std::chrono::steady_clock::now();
        if (!me.starving && now - started >= kStarvingAfter) {
            me.starving = true;
            me.in_starving = s.starving.insert(s.starving.end(), &me);
        }
        if (now >= deadline) {
            const bool first = me.starving && s.starving.front() == &me;
            s.leave(me);
            if (first) State::wake_first(s.starving);
            locked(u"another writer kept it too long");
        }
        me.sleeping = true;
        me.wake.wait_until(lock, me.starving ? deadline : std::min(deadline, started + kStarvingAfter));
        me.sleeping = false;
        if (given() || s.take(me)) return;
        look = kWokenLooksFor;
    }
}

void WriterTurns::release() {
    State& s = *state_;
    s.holder.store(std::thread::id(), std::memory_order_relaxed);
    std::lock_guard lock(s.mutex);
    if (!s.starving.empty()) {
        // Handed to the writer that has waited longest (the turn stays taken); the one after it is
        // woken to be looking when its turn comes. Once given, nothing of the writer is touched: a
        // looking writer goes on at once, a sleeping one only after this lock.
        State::Waiter* next = s.starving.front();
        s.leave(*next);
        const bool sleeping = next->sleeping;
        next->given.store(true, std::memory_order_release);
        if (sleeping) next->wake.notify_one();
        State::wake_first(s.starving);
        return;
    }
    s.taken = false;
    s.free.store(true, std::memory_order_relaxed);
    // A writer looking takes it; otherwise the longest sleeping one is woken to.
    if (s.looking.load(std::memory_order_relaxed) == 0) State::wake_first(s.waiting);
}

}  // namespace db::sqlite
