// PostgreSQL's errors as the contract reports them: SQL Server's number where one means the same
// (the components and pages know those), the server's own message, source "PostgreSQL".
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>

#include "database/provider_error.h"

namespace db::postgresql {

// Failures of the connection itself.
inline constexpr int32_t kConnectionFailure = -2147467259;

// The number for a SQLSTATE.
int32_t error_number(const char* sqlstate);

// Raises the error of a failed result (or of the connection when result is null). in_transaction:
// the statement ran inside a transaction, which PostgreSQL has now ended; the message says so.
[[noreturn]] void raise_result_error(PGconn* connection, const PGresult* result, bool in_transaction);

}  // namespace db::postgresql
