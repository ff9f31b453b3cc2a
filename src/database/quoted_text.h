// SQL Server's text literals: '...' with every apostrophe inside doubled (N'...' for national text).
// One rule for every place that writes or reads one: the SQL helpers that compose statements, the
// dialect translation and the SQLite back end's literal lifting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace db {

// text with every "'" doubled, no apostrophes round it.
std::u16string escape_apostrophes(std::u16string_view text);
// text with every "''" read as one "'".
std::u16string unescape_apostrophes(std::u16string_view text);
// "'" + escape_apostrophes(content) + "'".
std::u16string quoted_literal(std::u16string_view content);
// The content of a '...' or N'...' token, "''" read as "'"; nullopt when it is not one or is
// unterminated.
std::optional<std::u16string> literal_content(std::u16string_view token);

}  // namespace db
