// Many threads storing forms (one transaction of six inserts each) in one SQLite file: how the
// writers should take turns. Bare sqlite3 with bound statements for the three ways -- writers on
// connections of their own sleeping in SQLite's busy handler (deferred BEGIN), connections of their
// own taking turns on an in-process lock (BEGIN IMMEDIATE), and one writer connection shared by the
// threads under the lock -- and FormValidator.Commit through the library, which takes turns on its
// threads' own connections. Prints forms per second and the ratios at 1, 2, 4 and 8 threads, and how
// long a form took from the writer's first wait to its commit (median, 99th percentile, longest).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "database/sqlite/writer_turns.h"
#include "formvalidator/form_validator.h"
#include "shared/module_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFields = 5;

struct Database {
    fs::path folder = fs::temp_directory_path() / ("tamberlo257-writers-" + std::to_string(::getpid()));
    std::string file = (folder / "bench.db").string();
    std::u16string cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file);
    Database() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
    }
    ~Database() { fs::remove_all(folder); }
};
Database& database() {
    static Database d;
    return d;
}

sqlite3* open_bare() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    return db;
}

// One form: a FormValidator row and its data rows, with bound statements prepared once.
class FormWriter {
public:
    explicit FormWriter(sqlite3* db) : db_(db) {
        sqlite3_prepare_v3(db, "INSERT INTO FormValidator (FormGuid, Securita) VALUES (?, 7)", -1,
                           SQLITE_PREPARE_PERSISTENT, &form_, nullptr);
        sqlite3_prepare_v3(db, "INSERT INTO FormValidatorData (FormGuid, Name, Value) VALUES (?, ?, ?)", -1,
                           SQLITE_PREPARE_PERSISTENT, &data_, nullptr);
    }
    ~FormWriter() {
        sqlite3_finalize(form_);
        sqlite3_finalize(data_);
    }
    bool write(const std::string& guid, const char* begin) {
        bool ok = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = ok && run(form_, {guid});
        for (int f = 0; ok && f < kFields; ++f) ok = run(data_, {guid, "field" + std::to_string(f), "value"});
        ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    bool run(sqlite3_stmt* s, std::initializer_list<std::string> values) {
        int i = 0;
        for (const auto& v : values) sqlite3_bind_text(s, ++i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }
    sqlite3* db_;
    sqlite3_stmt* form_ = nullptr;
    sqlite3_stmt* data_ = nullptr;
};

// Every benchmark starts from empty tables and an empty WAL, so none pays for another's rows.
void start_empty(const benchmark::State& state) {
    if (state.thread_index() != 0) return;
    sqlite3* db = open_bare();
    sqlite3_exec(db, "DELETE FROM FormValidatorData; DELETE FROM FormValidator; PRAGMA wal_checkpoint(TRUNCATE);",
                 nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

std::string guid_of(const benchmark::State& state, int64_t n) {
    return std::to_string(state.threads()) + "-" + std::to_string(state.thread_index()) + "-" + std::to_string(n);
}

std::mutex writer_lock;

// How long each form took, waiting included, by benchmark and thread count; of the longest run only
// (google benchmark runs each a few times to find its iteration count).
struct FormTimes {
    std::mutex mutex;
    struct Run {
        int64_t iterations = 0;
        std::vector<double> us;
    };
    std::map<std::string, Run> runs;

    void add(const benchmark::State& state, const std::string& name, const std::vector<double>& us) {
        std::lock_guard lock(mutex);
        Run& run = runs[name + "/" + std::to_string(state.threads())];
        if (static_cast<int64_t>(state.max_iterations) > run.iterations) {
            run.iterations = static_cast<int64_t>(state.max_iterations);
            run.us.clear();
        }
        if (static_cast<int64_t>(state.max_iterations) == run.iterations)
            run.us.insert(run.us.end(), us.begin(), us.end());
    }
    // The q-th quantile in microseconds, 0 when nothing was measured.
    double quantile(const std::string& name, int threads, double q) {
        std::lock_guard lock(mutex);
        std::vector<double>& us = runs[name + "/" + std::to_string(threads)].us;
        if (us.empty()) return 0;
        const size_t k = std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())));
        std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(k), us.end());
        return us[k];
    }
} form_times;

// The work of a page beside its form, outside the writers' turn: none, or with
// WRITERS_BENCH_PAGE_US=N about N microseconds of computing before each form (as the page host's
// workers run a page's script between their forms, so that the next turn seldom goes to the writer
// that just had one).
const std::chrono::microseconds page_work{[] {
    const char* us = std::getenv("WRITERS_BENCH_PAGE_US");
    return us ? std::atoi(us) : 0;
}()};
void do_page_work() {
    if (page_work.count() == 0) return;
    const auto until = std::chrono::steady_clock::now() + page_work;
    uint64_t x = 1;
    while (std::chrono::steady_clock::now() < until)
        for (int k = 0; k < 100; ++k) x = x * 6364136223846793005u + 1442695040888963407u;
    benchmark::DoNotOptimize(x);
}

// Runs one form (after the page's other work) and notes how long the form took.
template <class Form>
void timed(std::vector<double>& us, Form&& form) {
    do_page_work();
    const auto start = std::chrono::steady_clock::now();
    form();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

void BM_OwnConnectionsBusyHandler(benchmark::State& state) {
    start_empty(state);
    sqlite3* db = open_bare();
    {
        FormWriter writer(db);
        int64_t n = 0;
        std::vector<double> us;
        for (auto _ : state)
            timed(us, [&] {
                if (!writer.write(guid_of(state, n++), "BEGIN")) state.SkipWithError("a form was refused");
            });
        state.SetItemsProcessed(n);
        form_times.add(state, "BM_OwnConnectionsBusyHandler", us);
    }
    sqlite3_close_v2(db);
}

void BM_OwnConnectionsTakingTurns(benchmark::State& state) {
    start_empty(state);
    sqlite3* db = open_bare();
    {
        FormWriter writer(db);
        int64_t n = 0;
        std::vector<double> us;
        for (auto _ : state)
            timed(us, [&] {
                std::lock_guard turn(writer_lock);
                if (!writer.write(guid_of(state, n++), "BEGIN IMMEDIATE")) state.SkipWithError("a form was refused");
            });
        state.SetItemsProcessed(n);
        form_times.add(state, "BM_OwnConnectionsTakingTurns", us);
    }
    sqlite3_close_v2(db);
}

// As above, the turns taken on the library's writers' turns instead of a plain mutex.
void BM_OwnConnectionsLibraryTurns(benchmark::State& state) {
    start_empty(state);
    sqlite3* db = open_bare();
    const std::shared_ptr<db::sqlite::WriterTurns> turns = db::sqlite::WriterTurns::of_file("bench:" + database().file);
    {
        FormWriter writer(db);
        int64_t n = 0;
        std::vector<double> us;
        for (auto _ : state)
            timed(us, [&] {
                db::sqlite::WriterTurn turn(*turns, std::chrono::seconds(10));
                if (!writer.write(guid_of(state, n++), "BEGIN IMMEDIATE")) state.SkipWithError("a form was refused");
            });
        state.SetItemsProcessed(n);
        form_times.add(state, "BM_OwnConnectionsLibraryTurns", us);
    }
    sqlite3_close_v2(db);
}

sqlite3* shared_db = nullptr;
FormWriter* shared_writer = nullptr;

void BM_OneSharedWriterConnection(benchmark::State& state) {
    start_empty(state);
    if (state.thread_index() == 0) {
        shared_db = open_bare();
        shared_writer = new FormWriter(shared_db);
    }
    int64_t n = 0;
    for (auto _ : state) {
        do_page_work();
        std::lock_guard turn(writer_lock);
        if (!shared_writer->write(guid_of(state, n++), "BEGIN IMMEDIATE")) state.SkipWithError("a form was refused");
    }
    state.SetItemsProcessed(n);
    if (state.thread_index() == 0) {
        // The loop's end is shared by the threads: the others are done with the connection.
        delete shared_writer;
        sqlite3_close_v2(shared_db);
    }
}

void BM_FormValidatorCommit(benchmark::State& state) {
    start_empty(state);
    shared::SetSharedConnectionString(database().cs);
    int64_t n = 0;
    std::vector<double> us;
    for (auto _ : state) {
        formvalidator::FormValidator fv;
        for (int f = 0; f < kFields; ++f) fv.Readonly(u"field" + automation::decimal(f), u"value", true);
        timed(us, [&] { fv.Commit(); });
        ++n;
    }
    state.SetItemsProcessed(n);
    form_times.add(state, "BM_FormValidatorCommit", us);
    db::Connection::CloseIdle();
}

#define WRITERS(fn) BENCHMARK(fn)->ThreadRange(1, 8)->UseRealTime()->MinTime(0.5)
WRITERS(BM_OwnConnectionsBusyHandler);
WRITERS(BM_OwnConnectionsTakingTurns);
WRITERS(BM_OwnConnectionsLibraryTurns);
WRITERS(BM_OneSharedWriterConnection);
WRITERS(BM_FormValidatorCommit);

// Forms per second by benchmark and thread count.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (r.run_type == Run::RT_Iteration && it != r.counters.end())
                rates_[r.run_name.function_name + "/" + std::to_string(r.threads)] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double rate(const std::string& name, int threads) const {
        auto it = rates_.find(name + "/" + std::to_string(threads));
        return it == rates_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    database();
    RateReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int threads : {1, 2, 4, 8}) {
        const double busy = reporter.rate("BM_OwnConnectionsBusyHandler", threads),
                     turns = reporter.rate("BM_OwnConnectionsTakingTurns", threads),
                     shared = reporter.rate("BM_OneSharedWriterConnection", threads),
                     library = reporter.rate("BM_OwnConnectionsLibraryTurns", threads),
                     ours = reporter.rate("BM_FormValidatorCommit", threads);
        std::printf(
            "%d threads, forms/s: busy handler %.0f, own connections taking turns %.0f (on the library's turns "
            "%.0f), one shared writer %.0f (shared / own %.2f); FormValidator.Commit %.0f (/ bare own connections "
            "%.2f, / bare on the library's turns %.2f)\n",
            threads, busy, turns, library, shared, turns > 0 ? shared / turns : 0, ours, turns > 0 ? ours / turns : 0,
            library > 0 ? ours / library : 0);
    }
    for (const char* name : {"BM_OwnConnectionsBusyHandler", "BM_OwnConnectionsTakingTurns",
                             "BM_OwnConnectionsLibraryTurns", "BM_FormValidatorCommit"}) {
        std::printf(
            "%s, us a form at 1 / 8 threads: median %.0f / %.0f, 99th percentile %.0f / %.0f, longest %.0f / %.0f\n",
            name, form_times.quantile(name, 1, 0.5), form_times.quantile(name, 8, 0.5),
            form_times.quantile(name, 1, 0.99), form_times.quantile(name, 8, 0.99), form_times.quantile(name, 1, 1),
            form_times.quantile(name, 8, 1));
    }
    // With eight writers the turn is hardly ever free, so the time a form takes is the time the
    // turn is held for it.
    const double ours = reporter.rate("BM_FormValidatorCommit", 8),
                 bare = reporter.rate("BM_OwnConnectionsTakingTurns", 8);
    if (ours > 0 && bare > 0)
        std::printf(
            "the writers' turn at 8 threads is held about %.0f us a form by FormValidator.Commit, %.0f us by the "
            "bare statements (ratio %.2f)\n",
            1e6 / ours, 1e6 / bare, bare / ours);
}
