// PostgreSQL's errors as the contract reports them: SQL Server's number where one means the same
// (the components and pages know those), the server's own message, source "PostgreSQL".
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>

namespace db::postgresql {

// SQL Server's "deadlock victim": a serialisation failure or deadlock, after which the whole
// transaction may be tried again.
inline constexpr int32_t kTransactionConflict = 1205;
// Failures of the connection itself.
inline constexpr int32_t kConnectionFailure = -2147467259;

// The number for a SQLSTATE.
int32_t error_number(const char* sqlstate);

// Raises the error of a failed result (or of the connection when result is null). in_transaction:
// the statement ran inside a transaction, which PostgreSQL has now ended; the message says so.
[[noreturn]] void raise_result_error(PGconn* connection, const PGresult* result, bool in_transaction);

}  // namespace db::postgresql
