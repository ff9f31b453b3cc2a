#include "database/wal_checkpoints.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "database/sqlite/connection_settings.h"
#include "database/sqlite/sqlite_values.h"
#include "database/sqlite/writer_turns.h"

namespace db {

namespace {

std::atomic<int> running_count{0};
std::mutex active_mutex;
BackgroundCheckpoints::Worker* active = nullptr;  // the one nudges go to

constexpr auto kLookEvery = std::chrono::milliseconds(200);
// How long a checkpoint waits for the writers of this process and for readers to move on.
constexpr auto kWriterWait = std::chrono::milliseconds(100);
constexpr auto kReaderWait = std::chrono::milliseconds(100);
// A pass of the checkpoint this quick found little the writers had added.
constexpr auto kQuickPass = std::chrono::milliseconds(1);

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
    struct Checkpointer {
        sqlite3* db = nullptr;
        int64_t page_size = 4096;
    };
    std::map<std::string, Checkpointer> connections;  // the checkpointer's own, one per file
    std::thread thread{[this] { run(); }};

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        for (auto& [file, c] : connections) sqlite3_close_v2(c.db);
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

    // The checkpointer's own connection to file, opened on first use; nullptr when it cannot open.
    const Checkpointer* connection(const std::string& file) {
        Checkpointer& c = connections[file];
        if (!c.db) {
            if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK) {
                sqlite3_close_v2(c.db);
                connections.erase(file);
                return nullptr;
            }
            // The connection sees the file's log once it has looked at the file. A setting that
            // fails leaves the checkpoints to try what they can.
            sqlite::configure_connection(c.db, kReaderWait);
            c.page_size = sqlite::first_value(c.db, "PRAGMA page_size", c.page_size,
                                              [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 0); });
        }
        return &c;
    }

    void checkpoint(const std::string& file, sqlite::WriterTurns& turns) {
        const Checkpointer* c = connection(file);
        if (!c) return;
        sqlite3* db = c->db;
        // First the bulk of the log, copied beside the writers. The file keeps its size once the
        // log starts again from its beginning, so the frames in use tell whether it is really long.
        int frames = 0;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
        if (int64_t{frames} * c->page_size <= kCheckpointAt) return;
        // The writers went on meanwhile: a few more passes copy what they added, until a pass is
        // quick, so that little is left to copy and sync while they wait.
        for (int pass = 0; pass < 3; ++pass) {
            const auto started = std::chrono::steady_clock::now();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (std::chrono::steady_clock::now() - started < kQuickPass) break;
        }
        // Then, with the writers' turn, the rest, waiting for readers so that the next writer
        // starts the log again from its beginning (it would otherwise only do so once a checkpoint
        // caught up between two transactions). The file is kept rather than truncated: writing
        // over its blocks again costs the writers much less than growing a fresh file.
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
