// What the translation needs to know of a PostgreSQL database's tables: the declared type of each
// column in SQL Server's words, and each table's identity column. Read once per connection and
// read again after the connection changes the schema.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace db::postgresql {

class Catalogue {
public:
    // The tables of the connection's current schema; empty when they cannot be read.
    static Catalogue read(PGconn* connection);
    // Lower case without length ("int", "varchar", "datetime"); empty when unknown.
    std::u16string column_type(std::u16string_view table, std::u16string_view column) const;
    std::u16string identity_column(std::u16string_view table) const;
    // Whether the column of a result (by its table's OID and its number there) is a tinyint, which
    // results report as its base type smallint.
    bool is_tinyint(Oid table, int column) const {
        return !tinyints_.empty() && tinyints_.count((uint64_t{table} << 16) | static_cast<uint16_t>(column)) > 0;
    }

private:
    std::unordered_map<std::u16string, std::u16string> types_;       // "table\x01column", lower case
    std::unordered_map<std::u16string, std::u16string> identities_;  // lower-case table
    std::unordered_set<uint64_t> tinyints_;                          // table OID << 16 | column number
};

}  // namespace db::postgresql
