#include "database/sqlite/writer_turns.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "base/spin_wait.h"
#include "database/provider_error.h"

namespace db::sqlite {

// How long a writer that finds the turn taken looks for it before it sleeps.
constexpr auto kLookBeforeSleeping = std::chrono::microseconds(50);

// A plain timed lock rather than a queue in arrival order: under load the next writer in a queue is
// often not running, and every other writer would wait for it to be scheduled.
struct WriterTurns::State {
    std::timed_mutex mutex;
    std::atomic<std::thread::id> holder{};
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
    // A turn is short: a writer that finds it taken looks again for a moment before it sleeps, so
    // the turn goes on at once to a writer that is running instead of waiting for one to be woken.
    const bool taken = base::spin_until(
        [&] { return s.holder.load(std::memory_order_relaxed) == std::thread::id() && s.mutex.try_lock(); },
        kLookBeforeSleeping);
    if (!taken && !s.mutex.try_lock_for(timeout)) locked(u"another writer kept it too long");
    s.holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void WriterTurns::release() {
    State& s = *state_;
    s.holder.store(std::thread::id(), std::memory_order_relaxed);
    s.mutex.unlock();
}

}  // namespace db::sqlite
