/*
 * Holds the default adapter's batch and script splitting and chooses the adapter for a connection
 * string: the SQLite ODBC driver gets its own, any other driver the default one.
 */
#include "database/odbc/driver_adapter.h"

#include "automation/strings.h"
#include "database/connection_string.h"

namespace db::odbc {

std::vector<std::u16string> DriverAdapter::batch_statements(std::u16string_view sql, StatementRunner&) {
    return {std::u16string(sql)};
}

std::vector<std::u16string> DriverAdapter::script_statements(std::u16string_view script) const {
    std::vector<std::u16string> out;
    std::u16string batch;
    size_t start = 0;
    // The "<=" gives a last line without a newline its turn; start then becomes size + 1 and ends
    // the loop.
    while (start <= script.size()) {
        size_t end = script.find(u'\n', start);
        if (end == std::u16string_view::npos) end = script.size();
        std::u16string_view line = script.substr(start, end - start);
        // Trimmed for the comparison alone: "  go\r" ends a batch, while other lines keep their
        // spacing and carriage return.
        std::u16string trimmed = automation::Trim(automation::Replace(line, u"\r", u""));
        if (automation::equals_ignore_case(trimmed, u"GO")) {
            if (!automation::Trim(batch).empty()) out.push_back(batch);
            batch.clear();
        } else {
            batch += line;
            batch += u"\n";
        }
        start = end + 1;
    }
    // Every line added a newline, so these are removed before the test; otherwise a script ending
    // in "GO" would yield one more, blank batch.
    if (!automation::Trim(automation::Replace(automation::Replace(batch, u"\n", u""), u"\r", u"")).empty())
        out.push_back(batch);
    return out;
}

std::unique_ptr<DriverAdapter> adapter_for(const std::u16string& connection_string) {
    if (is_sqlite_odbc_driver(connection_string)) return sqlite_driver_adapter();
    return std::make_unique<DriverAdapter>();
}

}  // namespace db::odbc
