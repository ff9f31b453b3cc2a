// Errors of the database layer: the numbers the components see are in automation::err (error.h),
// a provider's own pass through as it gives them.
#pragma once

#include <cstdint>
#include <string>

#include "automation/error.h"

namespace db {

namespace err = automation::err;

// SQL Server's "deadlock victim", which the PostgreSQL back end gives for a serialisation failure
// and a deadlock: the whole transaction may be run again.
inline constexpr int32_t kTransactionConflict = 1205;
// A PostgreSQL transaction that lost to a concurrent one (and is rolled back).
bool is_transaction_conflict(const automation::Error& error);

// A failure reported by a provider: its own number and message.
[[noreturn]] void raise_provider(int32_t number, const std::u16string& message, const std::u16string& source);

}  // namespace db
