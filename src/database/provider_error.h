// Errors of the database layer, with the numbers the components see.
#pragma once

#include <cstdint>
#include <string>

namespace db {

inline constexpr int32_t kItemNotFound = 3265;       // no field or parameter of that name or position
inline constexpr int32_t kObjectClosed = 3704;       // the recordset or connection is closed
inline constexpr int32_t kInvalidConnection = 3709;  // no usable connection string
inline constexpr int32_t kErrorsInCommand = -2147217900;
// A text longer than its column (SQL Server's 8152; its 2628 says the same naming the column). The
// SQLite schema's width checks are reported with this number too.
inline constexpr int32_t kTextTooLong = 8152;
inline constexpr int32_t kTextTooLongNamed = 2628;

// A failure reported by a provider: its own number and message.
[[noreturn]] void raise_provider(int32_t number, const std::u16string& message, const std::u16string& source);

}  // namespace db
