// The PostgreSQL back end against bare libpq prepared statements, each pair in the same run:
// - the protected form's commit (one FormValidator row and five FormValidatorData rows in one unit
//   of work) against the same six inserts in one SERIALIZABLE transaction;
// - the address edit round trip of a page (address_round_trip.h) against the statements the back
//   end sent for it, caught on their way into libpq, run bare in one SERIALIZABLE transaction on a
//   database of their own; the two alternate in rounds.
// Prints the ratios. Needs a server: TAMBERLO257_BENCH_POSTGRESQL holds its connection string
// without dbname ("Provider=PostgreSQL;host=/tmp/pg;user=postgres"), as tests/postgresql/run.sh
// --command gives it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "address_round_trip.h"
#include "alternating_rounds.h"
#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "formvalidator/form_validator.h"
#include "ratio_reporter.h"
#include "shared/module_state.h"

namespace {

std::u16string server() {
    const char* s = std::getenv("TAMBERLO257_BENCH_POSTGRESQL");
    if (!s) s = std::getenv("TAMBERLO257_TEST_POSTGRESQL");
    return s ? automation::from_utf8(s) : std::u16string();
}

const std::u16string kDatabase = u"t257_bench_" + automation::decimal(int64_t(::getpid()));

// The fields the demo site's protected form registers.
const std::pair<const char16_t*, const char16_t*> kFields[] = {{u"MemberNumber", u"M-10442"},
                                                               {u"MemberName", u"Ann O'Neill & Co"},
                                                               {u"Grade", u"Full"},
                                                               {u"Newsletter", u"Y"},
                                                               {u"MemberRef", u"10442"}};

void BM_ProtectedFormCommit(benchmark::State& state) {
    shared::SetSharedConnectionString(server() + u";dbname=" + kDatabase);
    for (auto _ : state) {
        formvalidator::FormValidator fv;
        fv.Securita(automation::Variant(int32_t{1}));
        for (auto [name, value] : kFields) fv.Readonly(name, value, true);
        fv.Commit();
    }
}

// libpq's connection parameters for a database of the server: host, user and port from its
// connection string.
std::string bare_conninfo(const std::u16string& database) {
    std::string conninfo = "dbname=" + automation::to_utf8(database);
    const std::string cs = automation::to_utf8(server());
    for (const char* key : {"host=", "user=", "port="}) {
        const size_t at = cs.find(key);
        if (at != std::string::npos) conninfo += " " + cs.substr(at, cs.find(';', at) - at);
    }
    return conninfo;
}

// The baseline: the six inserts prepared once, in one transaction per form.
void BM_BareLibpq(benchmark::State& state) {
    PGconn* c = PQconnectdb(bare_conninfo(kDatabase).c_str());
    PQclear(PQprepare(c, "form",
                      "INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime) VALUES ($1, $2, "
                      "CAST(statement_timestamp() AS timestamp(3)))",
                      0, nullptr));
    PQclear(PQprepare(c, "data",
                      "INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES ($1, $2, $3, "
                      "CAST(statement_timestamp() AS timestamp(3)))",
                      0, nullptr));
    int n = 0;
    for (auto _ : state) {
        const std::string guid = "{BARE-" + std::to_string(++n) + "}";
        PQclear(PQexec(c, "BEGIN ISOLATION LEVEL SERIALIZABLE"));
        const char* form[] = {guid.c_str(), "1"};
        PQclear(PQexecPrepared(c, "form", 2, form, nullptr, nullptr, 0));
        for (auto [name, value] : kFields) {
            const std::string a = automation::to_utf8(name), b = automation::to_utf8(value);
            const char* data[] = {guid.c_str(), a.c_str(), b.c_str()};
            PQclear(PQexecPrepared(c, "data", 3, data, nullptr, nullptr, 0));
        }
        PGresult* r = PQexec(c, "COMMIT");
        if (PQresultStatus(r) != PGRES_COMMAND_OK) state.SkipWithError(PQerrorMessage(c));
        PQclear(r);
    }
    PQfinish(c);
}

// A statement as the back end ran it: its text, its parameters' types and values.
struct SentStatement {
    std::string text;
    std::vector<Oid> types;
    std::vector<std::optional<std::string>> values;
};

// The prepared statements of every connection, and while recording the statements run.
struct Capture {
    bool recording = false;
    std::map<std::pair<const PGconn*, std::string>, std::pair<std::string, std::vector<Oid>>> prepared;
    std::vector<SentStatement> sent;
};
Capture& capture() {
    static Capture c;
    return c;
}

}  // namespace

// The statements reach libpq through these two: this program's definitions come before libpq's in
// the lookup of the library's calls, note each call and hand it on to libpq's own.
extern "C" PGresult* PQprepare(PGconn* conn, const char* name, const char* query, int count, const Oid* types) {
    using Real = PGresult* (*)(PGconn*, const char*, const char*, int, const Oid*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "PQprepare"));
    capture().prepared[{conn, name}] = {query, types ? std::vector<Oid>(types, types + count) : std::vector<Oid>{}};
    return real(conn, name, query, count, types);
}

extern "C" PGresult* PQexecPrepared(PGconn* conn, const char* name, int count, const char* const* values,
                                    const int* lengths, const int* formats, int result_format) {
    using Real = PGresult* (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "PQexecPrepared"));
    if (Capture& c = capture(); c.recording) {
        const auto& [text, types] = c.prepared[{conn, name}];
        SentStatement sent{text, types, {}};
        for (int i = 0; i < count; ++i)
            sent.values.push_back(values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
        c.sent.push_back(std::move(sent));
    }
    return real(conn, name, count, values, lengths, formats, result_format);
}

namespace {

uint64_t contract_calls_per_round_trip = 0;

// The statements the back end ran for one round trip with this town.
std::vector<SentStatement> captured_round_trip(const std::u16string& town) {
    return bench::recorded_round_trip(town, capture().recording, capture().sent, contract_calls_per_round_trip);
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The baseline's round trips: the captured statements of the two towns in turn on a database of
// their own, prepared once on one connection, each round trip in one SERIALIZABLE transaction and
// with a fresh form identifier.
class BareRoundTrips {
public:
    explicit BareRoundTrips(const std::u16string& database) {
        // The library's round trips on the baseline's database, which they leave as they found it.
        bench::address_round_trip(bench::kRoundTripTowns[1]);  // the back end's caches warm
        bench::address_round_trip(bench::kRoundTripTowns[0]);
        trips_[1] = captured_round_trip(bench::kRoundTripTowns[1]);
        trips_[0] = captured_round_trip(bench::kRoundTripTowns[0]);
        for (int t = 0; t < 2; ++t)
            for (const SentStatement& s : trips_[t])
                if (s.text.find("INSERT INTO FormValidator (") != std::string::npos && !s.values.empty() && s.values[0])
                    guids_[t] = *s.values[0];
        db::Connection::CloseIdle();
        conn_ = PQconnectdb(bare_conninfo(database).c_str());
    }
    ~BareRoundTrips() { PQfinish(conn_); }
    BareRoundTrips(const BareRoundTrips&) = delete;
    BareRoundTrips& operator=(const BareRoundTrips&) = delete;

    bool captured() const { return !trips_[0].empty() && !trips_[1].empty() && guids_[0].size() == 36; }
    size_t statements() const { return trips_[0].size(); }
    void print_statements() const {
        for (const SentStatement& s : trips_[0]) std::printf("  %s\n", s.text.c_str());
    }

    bool once() {
        const int t = ++count_ % 2;
        std::string fresh = std::to_string(1000000000 + count_) + "-0000-0000-0000-000000000000";
        fresh.resize(36);
        bool ok = exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
        for (SentStatement s : trips_[t]) {
            replace_all(s.text, guids_[t], fresh);
            std::vector<const char*> values;
            for (auto& v : s.values) {
                if (v) replace_all(*v, guids_[t], fresh);
                values.push_back(v ? v->c_str() : nullptr);
            }
            PGresult* r = PQexecPrepared(conn_, prepared(s).c_str(), static_cast<int>(values.size()), values.data(),
                                         nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            ok = ok && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
            for (int row = 0; row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, row, c));
            PQclear(r);
        }
        return exec(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    bool exec(const char* sql) {
        PGresult* r = PQexec(conn_, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }
    // The name of the statement prepared for this text and these types, prepared on first use.
    const std::string& prepared(const SentStatement& s) {
        std::string key = s.text;
        for (Oid type : s.types) key += "," + std::to_string(type);
        auto it = names_.find(key);
        if (it != names_.end()) return it->second;
        const std::string name = "b" + std::to_string(names_.size() + 1);
        PQclear(PQprepare(conn_, name.c_str(), s.text.c_str(), static_cast<int>(s.types.size()), s.types.data()));
        return names_.emplace(std::move(key), name).first->second;
    }

    PGconn* conn_ = nullptr;
    std::vector<SentStatement> trips_[2];
    std::string guids_[2];
    std::map<std::string, std::string> names_;
    int count_ = 0;
};

// The round trip on the library's database against the bare statements on theirs, alternating.
int compare_round_trips() {
    const std::u16string library = kDatabase + u"_trip", bare = kDatabase + u"_bare";
    for (const std::u16string& database : {library, bare}) {
        db::Connection::Open(server() + u";dbname=postgres").session().ExecuteScript(u"CREATE DATABASE " + database);
        db::initialise_database(server() + u";dbname=" + database, db::find_db_folder(TAMBERLO257_SOURCE_DIR), true);
    }
    int result = 0;
    {
        shared::SetSharedConnectionString(server() + u";dbname=" + bare);
        BareRoundTrips baseline(bare);
        shared::SetSharedConnectionString(server() + u";dbname=" + library);
        if (!baseline.captured()) {
            std::fprintf(stderr, "no statements captured\n");
            result = 1;
        } else {
            constexpr int kRounds = 21, kRoundTripsPerRound = 40;
            int library_count = 0;
            bench::AlternatingRounds rounds(kRounds, kRoundTripsPerRound);
            rounds.add("round trip on the PostgreSQL back end",
                       [&] { return bench::address_round_trip(bench::kRoundTripTowns[++library_count % 2]); });
            rounds.add("the same statements bare", [&] { return baseline.once(); });
            if (!rounds.run()) {
                result = 1;
            } else {
                rounds.print_times();
                const bench::AlternatingRounds::Ratio ratio =
                    rounds.ratio("round trip on the PostgreSQL back end", "the same statements bare");
                std::printf(
                    "statements per round trip: %zu prepared statements from %llu calls through the "
                    "database contract:\n",
                    baseline.statements(), static_cast<unsigned long long>(contract_calls_per_round_trip));
                baseline.print_statements();
                std::printf(
                    "ratio: BuildAddress + Commit + IsValid + AmmendLocation on PostgreSQL = %.2f x the same "
                    "statements through bare libpq (quartiles %.2f-%.2f; aim <= 1.3)\n",
                    ratio.median, ratio.lower_quartile, ratio.upper_quartile);
            }
        }
    }
    db::Connection::CloseIdle();
    for (const std::u16string& database : {library, bare})
        db::Connection::Open(server() + u";dbname=postgres")
            .session()
            .ExecuteScript(u"DROP DATABASE " + database + u" WITH (FORCE)");
    db::Connection::CloseIdle();
    return result;
}

BENCHMARK(BM_ProtectedFormCommit)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_BareLibpq)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    if (server().empty()) {
        std::printf("no PostgreSQL server: run it as tests/postgresql/run.sh --command %s\n", argv[0]);
        return 0;
    }
    db::Connection::Open(server() + u";dbname=postgres").session().ExecuteScript(u"CREATE DATABASE " + kDatabase);
    db::initialise_database(server() + u";dbname=" + kDatabase, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
    const double ratio = bench::run_and_compare(argc, argv, "BM_ProtectedFormCommit", "BM_BareLibpq");
    db::Connection::CloseIdle();
    db::Connection::Open(server() + u";dbname=postgres")
        .session()
        .ExecuteScript(u"DROP DATABASE " + kDatabase + u" WITH (FORCE)");
    db::Connection::CloseIdle();
    if (ratio > 0)
        std::printf(
            "ratio: the protected form's commit on PostgreSQL = %.2f x bare libpq prepared statements "
            "(aim <= 1.3)\n",
            ratio);
    return compare_round_trips();
}
