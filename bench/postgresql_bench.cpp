// The protected form's commit (one FormValidator row and five FormValidatorData rows in one unit of
// work) on the PostgreSQL back end, against the same six inserts as bare libpq prepared statements
// in one SERIALIZABLE transaction; prints the ratio. Needs a server: TAMBERLO257_BENCH_POSTGRESQL
// holds its connection string without dbname ("Provider=PostgreSQL;host=/tmp/pg;user=postgres"), as
// tests/postgresql/run.sh --command gives it.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The baseline: the six inserts prepared once, in one transaction per form.
void BM_BareLibpq(benchmark::State& state) {
    std::string conninfo = "dbname=" + automation::to_utf8(kDatabase);
    // host, user and port from the server's connection string.
    const std::string cs = automation::to_utf8(server());
    for (const char* key : {"host=", "user=", "port="}) {
        const size_t at = cs.find(key);
        if (at != std::string::npos) conninfo += " " + cs.substr(at, cs.find(';', at) - at);
    }
    PGconn* c = PQconnectdb(conninfo.c_str());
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
}
