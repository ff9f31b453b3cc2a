// What the translation needs to know of a PostgreSQL database's tables: the declared type of each
// column in SQL Server's words, and each table's identity column. Read once per connection and
// read again after the connection changes the schema.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace db::postgresql {

class Catalogue {
public:
    // The tables of the connection's current schema; empty when they cannot be read.
    static Catalogue read(PGconn* connection);
    // Lower case without length ("int", "varchar", "datetime"); empty when unknown.
    std::u16string column_type(std::u16string_view table, std::u16string_view column) const;
    std::u16string identity_column(std::u16string_view table) const;

private:
    std::unordered_map<std::u16string, std::u16string> types_;       // "table\x01column", lower case
    std::unordered_map<std::u16string, std::u16string> identities_;  // lower-case table
};

}  // namespace db::postgresql
