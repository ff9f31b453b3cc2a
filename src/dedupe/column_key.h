// A column key of the duplicate search: table + "." + column, both plain identifiers, the table
// one of those the search can join onto member. Table and column names reach SQL only after this
// check.
#pragma once

#include <string>
#include <string_view>

namespace duplicates {

struct ColumnKey {
    std::u16string table;
    std::u16string column;
};

// The key split at its first "."; error 5 naming the key when it is not table.column in plain
// identifiers (letters, digits, underscore) or names a table the search cannot join.
ColumnKey parse_column_key(std::u16string_view key);

}  // namespace duplicates
