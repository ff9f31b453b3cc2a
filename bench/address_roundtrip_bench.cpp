// The address edit round trip of a page: BuildAddress with the page's FormValidator and Commit, then,
// on the post-back, IsValid and AmmendLocation with one changed field (the town, which the demo
// address type updates in place). The baseline runs the same SQL statements, captured from one
// round trip in SQLite's form, bare through prepared sqlite3 statements in one transaction, on a
// database of its own. The two alternate in rounds of the same number of round trips (a round's
// figure moves with the machine's load and the WAL's checkpoints, which fall on both alike);
// prints microseconds per round trip, the median over the rounds of their ratio with its
// quartiles, and the statements per round trip.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "address_round_trip.h"
#include "alternating_rounds.h"
#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "database/tsql/dialect.h"

namespace {

// Every statement SQLite runs on any connection of the process while recording is on, as run.
struct Capture {
    bool recording = false;
    std::vector<std::string> statements;
};
Capture& capture() {
    static Capture c;
    return c;
}

int trace(unsigned, void*, void* p, void*) {
    if (!capture().recording) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    char* sql = sqlite3_expanded_sql(stmt);
    std::string text = sql ? sql : "";
    sqlite3_free(sql);
    // Transaction control is the baseline's own; trigger programs are not statements.
    for (const char* skip : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA", "--"})
        if (text.rfind(skip, 0) == 0) return 0;
    capture().statements.push_back(text);
    return 0;
}

int install_trace(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, nullptr);
    return SQLITE_OK;
}

uint64_t contract_calls_per_round_trip = 0;

// The statements of one round trip per town, captured from the library's own run.
std::vector<std::string> captured_round_trip(const std::u16string& town) {
    return bench::recorded_round_trip(town, capture().recording, capture().statements, contract_calls_per_round_trip);
}

class BareConnection {
public:
    explicit BareConnection(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    ~BareConnection() {
        for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }
    // Runs the statements in one transaction, each prepared once and reused.
    bool run_all(const std::vector<std::string>& statements) {
        bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const std::string& sql : statements) ok = ok && run(sql);
        return sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    bool run(const std::string& sql) {
        sqlite3_stmt*& stmt = prepared_[sql];
        if (!stmt && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

// The baseline's round trips on its own database: the captured statements of the two towns in
// turn, each time with a fresh form identifier.
class BareRoundTrips {
public:
    // Captures the statements from the library's own round trips on database (which the library
    // then leaves with its first town stored, as it found it).
    explicit BareRoundTrips(const bench::BenchDatabase& database) {
        // The stored town is bench::kRoundTripTowns[0]: the first round trip changes it to bench::kRoundTripTowns[1],
        // the second back.
        trips_[1] = captured_round_trip(bench::kRoundTripTowns[1]);
        trips_[0] = captured_round_trip(bench::kRoundTripTowns[0]);
        // The library's connections have a getdate() of their own; a bare program writes SQLite's.
        const std::string now = automation::to_utf8(db::tsql::kNowExpression),
                          builtin = automation::to_utf8(db::tsql::kBuiltinNowExpression);
        for (int t = 0; t < 2; ++t)
            for (std::string& sql : trips_[t]) {
                for (size_t at = 0; (at = sql.find(now, at)) != std::string::npos; at += builtin.size())
                    sql.replace(at, now.size(), builtin);
                if (auto at = sql.find("INSERT INTO FormValidator (FormGuid"); at != std::string::npos)
                    guids_[t] = sql.substr(sql.find('\'', at) + 1, 36);
            }
        connection_ = std::make_unique<BareConnection>(database.file());
    }
    bool captured() const { return !trips_[0].empty() && !trips_[1].empty() && !guids_[0].empty(); }
    size_t statements() const { return trips_[0].size(); }

    // The form identifiers of the captured statements are unique keys: each round trip writes a
    // fresh one, so those statements are prepared anew, as their texts differ.
    bool once() {
        const int t = ++count_ % 2;
        std::vector<std::string> statements = trips_[t];
        // A new identifier of the same shape, 36 characters.
        std::string fresh = std::to_string(1000000000 + count_) + "-0000-0000-0000-000000000000";
        fresh.resize(36);
        for (std::string& sql : statements)
            for (size_t at = 0; (at = sql.find(guids_[t], at)) != std::string::npos;)
                sql.replace(at, guids_[t].size(), fresh);
        return connection_->run_all(statements);
    }

private:
    std::vector<std::string> trips_[2];
    std::string guids_[2];
    std::unique_ptr<BareConnection> connection_;
    int count_ = 0;
};

}  // namespace

int main() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(install_trace));
    constexpr int kRounds = 41, kRoundTripsPerRound = 40;
    // The baseline's database first: its statements are captured from the library's round trips
    // on it. The library's database, made second, is the thread's connection from then on.
    bench::BenchDatabase bare_database("addrbench", true);
    BareRoundTrips bare(bare_database);
    if (!bare.captured()) {
        std::fprintf(stderr, "no statements captured\n");
        return 1;
    }
    bench::BenchDatabase database("addrbench", true);
    int library_count = 0;
    bench::AlternatingRounds rounds(kRounds, kRoundTripsPerRound);
    rounds.add("BuildAddress+Commit+IsValid+AmmendLocation",
               [&] { return bench::address_round_trip(bench::kRoundTripTowns[++library_count % 2]); });
    rounds.add("the same statements bare", [&] { return bare.once(); });
    if (!rounds.run()) return 1;
    rounds.print_times();
    const bench::AlternatingRounds::Ratio ratio =
        rounds.ratio("BuildAddress+Commit+IsValid+AmmendLocation", "the same statements bare");
    std::printf("statements per round trip: %zu SQLite statements from %llu calls through the database contract\n",
                bare.statements(), static_cast<unsigned long long>(contract_calls_per_round_trip));
    // The ratio of the two median times too: far from the median ratio, it says the run was disturbed.
    std::printf(
        "ratio: BuildAddress + Commit + IsValid + AmmendLocation = %.2f x the bare SQLite statements "
        "(quartiles %.2f-%.2f, ratio of the median times %.2f; aim <= 1.2)\n",
        ratio.median, ratio.lower_quartile, ratio.upper_quartile,
        rounds.median_us("BuildAddress+Commit+IsValid+AmmendLocation") / rounds.median_us("the same statements bare"));
}
