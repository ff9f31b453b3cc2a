#include "database/provider_error.h"

#include <optional>
#include <string_view>

#include "automation/error.h"

namespace db {

bool is_transaction_conflict(const automation::Error& error) {
    return error.number() == kTransactionConflict && error.source() == u"PostgreSQL";
}

namespace {

// A failed width check of the SQLite schema, named "table.column type(width)": SQL Server's number
// and words for the same fault, with the column and its width.
std::optional<std::u16string> width_failure(std::u16string_view message) {
    // As the engine words it, or its ODBC driver: "[SQLite]CHECK constraint failed: name (19)".
    constexpr std::u16string_view kCheck = u"CHECK constraint failed: ";
    const size_t at = message.find(kCheck);
    if (at == std::u16string_view::npos) return std::nullopt;
    std::u16string_view name = message.substr(at + kCheck.size());
    if (const size_t code = name.rfind(u" ("); code != std::u16string_view::npos && name.ends_with(u')') &&
                                               name.find_first_not_of(u"0123456789", code + 2) == name.size() - 1)
        name = name.substr(0, code);
    const size_t dot = name.find(u'.'), blank = name.find(u' '), open = name.find(u"char(");
    if (dot == std::u16string_view::npos || blank == std::u16string_view::npos || open == std::u16string_view::npos ||
        !(dot < blank && blank < open) || !name.ends_with(u')'))
        return std::nullopt;
    const std::u16string_view width = name.substr(open + 5, name.size() - open - 6);
    if (width.empty() || width.find_first_not_of(u"0123456789") != std::u16string_view::npos) return std::nullopt;
    return u"String or binary data would be truncated: " + std::u16string(name.substr(0, blank)) + u" (" +
           std::u16string(name.substr(blank + 1)) + u") takes at most " + std::u16string(width) + u" characters";
}

}  // namespace

void raise_provider(int32_t number, const std::u16string& message, const std::u16string& source) {
    if (auto text = width_failure(message)) throw automation::Error(err::TextTooLong, *text, source);
    throw automation::Error(number, message, source);
}

}  // namespace db
