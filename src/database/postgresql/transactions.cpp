#include "database/postgresql/transactions.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/scope_exit.h"
#include "database/postgresql/postgresql_errors.h"
#include "database/postgresql/result.h"
#include "database/provider_error.h"

namespace db::postgresql {

namespace {

// A transaction and the gate shared, in one round trip. The lock is only tried: when a unit run
// again holds the gate or waits for it, the snapshot this statement took may be older than that
// unit's end, so this transaction is given up and begun again after it.
constexpr const char* kBeginSharingTheGate =
    "BEGIN ISOLATION LEVEL SERIALIZABLE; SELECT pg_try_advisory_xact_lock_shared(2571257001)";
constexpr const char* kWaitForTheRunAlone =
    "ROLLBACK; SELECT pg_advisory_lock_shared(2571257001); SELECT pg_advisory_unlock_shared(2571257001)";
// The gate alone is taken before the transaction begins (its snapshot then follows the others'
// ends) and held by the session until its end.
constexpr const char* kTakeTheGate = "SELECT pg_advisory_lock(2571257001)";
constexpr const char* kReleaseTheGate = "SELECT pg_advisory_unlock(2571257001)";

bool succeeded(const PGresult* r) {
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The result of each statement of sql, run in one round trip; the server stops at the first that
// fails, whose result is then the last.
std::vector<Result> results_of(PGconn* conn, const char* sql) {
    std::vector<Result> results;
    if (PQsendQuery(conn, sql) != 1) raise_result_error(conn, nullptr, false);
    while (PGresult* r = PQgetResult(conn)) results.emplace_back(r);
    if (results.empty()) raise_result_error(conn, nullptr, false);
    return results;
}

[[noreturn]] void already_open() {
    raise_provider(err::ErrorsInCommand, u"A transaction is already open on this connection", u"PostgreSQL");
}

}  // namespace

void Transactions::begin() {
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE || gate_ != Gate::None) already_open();
    conflicted_ = false;
    for (;;) {
        Result r(PQexec(conn_, kBeginSharingTheGate));
        if (!succeeded(r.get())) {
            note_failure(r.get());
            base::ScopeExit undo([this] { rollback(); });
            raise_result_error(conn_, r.get(), false);
        }
        if (std::string_view(PQgetvalue(r.get(), 0, 0)) == "t") return;
        std::vector<Result> waited = results_of(conn_, kWaitForTheRunAlone);
        if (!succeeded(waited.back().get())) raise_result_error(conn_, waited.back().get(), false);
    }
}

void Transactions::begin_alone() {
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE || gate_ != Gate::None) already_open();
    conflicted_ = false;
    Result taken(PQexec(conn_, kTakeTheGate));
    if (!succeeded(taken.get())) {
        note_failure(taken.get());
        raise_result_error(conn_, taken.get(), false);
    }
    gate_ = Gate::Alone;
    Result begun(PQexec(conn_, "BEGIN ISOLATION LEVEL REPEATABLE READ"));
    if (!succeeded(begun.get())) {
        base::ScopeExit undo([this] { rollback(); });
        raise_result_error(conn_, begun.get(), false);
    }
}

void Transactions::commit() {
    if (PQtransactionStatus(conn_) == PQTRANS_IDLE)
        raise_provider(err::ErrorsInCommand, u"No transaction is open on this connection", u"PostgreSQL");
    std::vector<Result> results;
    if (gate_ == Gate::Alone) {
        results = results_of(conn_, "COMMIT; SELECT pg_advisory_unlock(2571257001)");
        if (results.size() == 2 && succeeded(results[1].get())) gate_ = Gate::None;
    } else {
        results.emplace_back(PQexec(conn_, "COMMIT"));
    }
    PGresult* committed = results.front().get();
    if (!succeeded(committed)) {
        note_failure(committed);
        base::ScopeExit undo([this] { rollback(); });
        raise_result_error(conn_, committed, false);
    }
    // COMMIT of a transaction that a failed statement ended rolls it back instead.
    if (std::string_view(PQcmdStatus(committed)) != "ROLLBACK") return;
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
    if (open) {
        Result r(PQexec(conn_, "ROLLBACK"));
        if (!succeeded(r.get())) raise_result_error(conn_, r.get(), false);
    }
    if (gate_ == Gate::None) return;
    // A gate that cannot be released went with a lost connection: the server lets go of it then.
    gate_ = Gate::None;
    Result released(PQexec(conn_, kReleaseTheGate));
}

void Transactions::note_failure(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) conflicted_ = true;
}

}  // namespace db::postgresql
