#include "database/postgresql/transactions.h"

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/scope_exit.h"
#include "database/postgresql/postgresql_errors.h"
#include "database/postgresql/result.h"
#include "database/provider_error.h"

namespace db::postgresql {

namespace {

// The gate: a lock of the database, by its key among the advisory locks.
constexpr const char* kShareTheGate = "SELECT pg_advisory_lock_shared(2571257001)";
constexpr const char* kReleaseSharedGate = "SELECT pg_advisory_unlock_shared(2571257001)";
constexpr const char* kTakeTheGate = "SELECT pg_advisory_lock(2571257001)";
constexpr const char* kReleaseTheGate = "SELECT pg_advisory_unlock(2571257001)";

bool succeeded(const PGresult* r) {
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Runs the statements in one round trip, each on its own: libpq's pipeline mode with a sync after
// each, so that a lock is taken before a transaction begins (and its snapshot is taken), and a
// statement that fails does not keep the next from running. Each statement's result in order; a
// null one when the connection failed before it came.
std::vector<Result> one_round_trip(PGconn* conn, std::initializer_list<const char*> statements) {
    if (PQenterPipelineMode(conn) != 1) raise_result_error(conn, nullptr, false);
    base::ScopeExit leave([conn] { PQexitPipelineMode(conn); });
    for (const char* statement : statements)
        if (PQsendQueryParams(conn, statement, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1 ||
            PQpipelineSync(conn) != 1)
            raise_result_error(conn, nullptr, false);
    std::vector<Result> results(statements.size());
    // Each statement gives its result, a null, then its sync; two nulls in a row: nothing more comes.
    size_t at = 0;
    bool after_null = false;
    while (at < results.size()) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (after_null) break;
            after_null = true;
            continue;
        }
        after_null = false;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            ++at;
        } else if (!results[at]) {
            results[at].reset(r);
        } else {
            PQclear(r);
        }
    }
    return results;
}

[[noreturn]] void already_open() {
    raise_provider(err::ErrorsInCommand, u"A transaction is already open on this connection", u"PostgreSQL");
}

}  // namespace

void Transactions::begin() {
    open(kShareTheGate, "BEGIN ISOLATION LEVEL SERIALIZABLE", Gate::Shared);
}

void Transactions::begin_alone() {
    open(kTakeTheGate, "BEGIN ISOLATION LEVEL REPEATABLE READ", Gate::Alone);
}

void Transactions::open(const char* take_gate, const char* begin, Gate gate) {
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE || gate_ != Gate::None) already_open();
    conflicted_ = false;
    std::vector<Result> results = one_round_trip(conn_, {take_gate, begin});
    if (succeeded(results[0].get())) gate_ = gate;
    if (succeeded(results[0].get()) && succeeded(results[1].get())) return;
    // Neither a transaction without the gate nor the gate without its transaction stays.
    const PGresult* failure = succeeded(results[0].get()) ? results[1].get() : results[0].get();
    note_failure(failure);
    base::ScopeExit undo([this] { rollback(); });
    raise_result_error(conn_, failure, false);
}

void Transactions::commit() {
    if (PQtransactionStatus(conn_) == PQTRANS_IDLE)
        raise_provider(err::ErrorsInCommand, u"No transaction is open on this connection", u"PostgreSQL");
    Result committed;
    if (gate_ == Gate::None) {
        committed.reset(PQexec(conn_, "COMMIT"));
    } else {
        std::vector<Result> results = one_round_trip(conn_, {"COMMIT", release_statement()});
        if (succeeded(results[1].get())) gate_ = Gate::None;
        committed = std::move(results[0]);
    }
    if (!succeeded(committed.get())) {
        note_failure(committed.get());
        base::ScopeExit undo([this] { rollback(); });
        raise_result_error(conn_, committed.get(), false);
    }
    // COMMIT of a transaction that a failed statement ended rolls it back instead.
    if (std::string_view(PQcmdStatus(committed.get())) != "ROLLBACK") return;
    if (conflicted_)
        raise_provider(kTransactionConflict, u"The transaction was rolled back: it conflicted with a concurrent one",
                       u"PostgreSQL");
    raise_provider(err::ErrorsInCommand,
                   u"The transaction was rolled back: a statement in it failed, and PostgreSQL ends a transaction "
                   u"at its first failed statement",
                   u"PostgreSQL");
}

void Transactions::rollback() {
    const bool open = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    if (!open && gate_ == Gate::None) return;
    if (gate_ == Gate::None) {
        Result r(PQexec(conn_, "ROLLBACK"));
        if (!succeeded(r.get())) raise_result_error(conn_, r.get(), false);
        return;
    }
    std::vector<Result> results =
        open ? one_round_trip(conn_, {"ROLLBACK", release_statement()}) : one_round_trip(conn_, {release_statement()});
    // A gate that cannot be released went with a lost connection: the server lets go of it then.
    gate_ = Gate::None;
    if (open && !succeeded(results[0].get())) raise_result_error(conn_, results[0].get(), false);
}

void Transactions::note_failure(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) conflicted_ = true;
}

const char* Transactions::release_statement() const {
    return gate_ == Gate::Alone ? kReleaseTheGate : kReleaseSharedGate;
}

}  // namespace db::postgresql
