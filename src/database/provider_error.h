// Errors of the database layer, with the numbers the components see.
#pragma once

#include <cstdint>
#include <string>

#include "automation/error.h"

namespace db {

inline constexpr int32_t kItemNotFound = 3265;       // no field or parameter of that name or position
inline constexpr int32_t kObjectClosed = 3704;       // the recordset or connection is closed
inline constexpr int32_t kInvalidConnection = 3709;  // no usable connection string
inline constexpr int32_t kErrorsInCommand = -2147217900;

// SQL Server's "deadlock victim", which the PostgreSQL back end gives for a serialisation failure
// and a deadlock: the whole transaction may be run again.
inline constexpr int32_t kTransactionConflict = 1205;
// A PostgreSQL transaction that lost to a concurrent one (and is rolled back).
bool is_transaction_conflict(const automation::Error& error);

// A failure reported by a provider: its own number and message.
[[noreturn]] void raise_provider(int32_t number, const std::u16string& message, const std::u16string& source);

}  // namespace db
