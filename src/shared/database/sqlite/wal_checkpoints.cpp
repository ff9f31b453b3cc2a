#include "shared/database/wal_checkpoints.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "shared/database/sqlite/writer_turns.h"

namespace db {

namespace {

std::atomic<int> running_count{0};
std::mutex active_mutex;
BackgroundCheckpoints::Worker* active = nullptr;  // the one nudges go to

constexpr auto kLookEvery = std::chrono::milliseconds(200);
// How long a checkpoint waits for the writers of this process and for readers to move on.
constexpr auto kWriterWait = std::chrono::milliseconds(100);
constexpr int kReaderWaitMs = 100;

int64_t wal_size(const std::string& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file + "-wal", error);
    return error ? 0 : static_cast<int64_t>(size);
}

}  // namespace

struct BackgroundCheckpoints::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool nudged = false;
    std::map<std::string, sqlite3*> connections;  // the checkpointer's own, one per file
    std::thread thread{[this] { run(); }};

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        for (auto& [file, db] : connections) sqlite3_close_v2(db);
    }

    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, kLookEvery, [this] { return stopping || nudged; });
            if (stopping) break;
            nudged = false;
            lock.unlock();
            for (const auto& [file, turns] : sqlite::WriterTurns::open_files())
                if (file.rfind("memory:", 0) != 0 && wal_size(file) > kCheckpointAt) checkpoint(file, *turns);
            lock.lock();
        }
    }

    void checkpoint(const std::string& file, sqlite::WriterTurns& turns) {
        sqlite3*& db = connections[file];
        if (!db) {
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(db);
                db = nullptr;
                connections.erase(file);
                return;
            }
            sqlite3_busy_timeout(db, kReaderWaitMs);
            // The connection sees the file's log once it has looked at the file.
            const std::string limit =
                "PRAGMA journal_mode=WAL; PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimit);
            sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
        }
        // First the bulk of the log, copied beside the writers; then, with the writers' turn, the
        // little they added meanwhile, waiting for readers so that the next writer starts the log
        // again from its beginning (it would otherwise only do so once a checkpoint caught up
        // between two transactions). The file is kept rather than truncated: writing over its
        // blocks again costs the writers much less than growing a fresh file.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        try {
            sqlite::WriterTurn turn(turns, kWriterWait);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        } catch (...) {
            // the writers kept the turn: the next look tries again
        }
    }
};

BackgroundCheckpoints::BackgroundCheckpoints() {
    ++running_count;
    worker_ = std::make_unique<Worker>();
    std::lock_guard lock(active_mutex);
    if (!active) active = worker_.get();
}

BackgroundCheckpoints::~BackgroundCheckpoints() {
    {
        std::lock_guard lock(active_mutex);
        if (active == worker_.get()) active = nullptr;
    }
    worker_.reset();
    --running_count;
}

void BackgroundCheckpoints::nudge() {
    std::lock_guard lock(active_mutex);
    if (!active) return;
    {
        std::lock_guard worker_lock(active->mutex);
        active->nudged = true;
    }
    active->wake.notify_all();
}

bool BackgroundCheckpoints::running() {
    return running_count.load() > 0;
}

}  // namespace db
