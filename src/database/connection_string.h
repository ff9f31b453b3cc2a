// Reading the key=value pairs of a connection string (keys case-insensitive, order free).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// Every key with its value, in order, values without surrounding blanks or quotes.
std::vector<std::pair<std::u16string, std::u16string>> connection_pairs(std::u16string_view connection_string);
// The value of a key, without surrounding blanks or quotes; nullopt when absent.
std::optional<std::u16string> connection_value(std::u16string_view connection_string, std::u16string_view key);
// "Provider=SQLite": the embedded engine.
bool is_sqlite_provider(std::u16string_view connection_string);
// "Provider=PostgreSQL": a PostgreSQL server through libpq.
bool is_postgresql_provider(std::u16string_view connection_string);
// An ODBC connection string whose driver is the SQLite ODBC driver.
bool is_sqlite_odbc_driver(std::u16string_view connection_string);

}  // namespace db
