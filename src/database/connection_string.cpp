/*
 * Splits a connection string into name and value pairs, afresh on each call, and answers key
 * lookups and back-end tests from them.
 */
#include "database/connection_string.h"

#include "automation/strings.h"

namespace db {

std::vector<std::pair<std::u16string, std::u16string>> connection_pairs(std::u16string_view cs) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    size_t i = 0;
    while (i < cs.size()) {
        size_t eq = cs.find(u'=', i);
        if (eq == std::u16string_view::npos) break;
        std::u16string_view name = automation::rtrim_view(automation::ltrim_view(cs.substr(i, eq - i)));
        size_t v = eq + 1;
        while (v < cs.size() && cs[v] == u' ') ++v;
        size_t end;
        std::u16string value;
        // A quoted or braced value may hold semicolons: A="x;y";B=1 gives x;y for A and 1 for B.
        // Blanks inside the marks are kept, and without a closing mark the value runs to the end
        // of the string.
        if (v < cs.size() && (cs[v] == u'"' || cs[v] == u'\'' || cs[v] == u'{')) {
            const char16_t close = cs[v] == u'{' ? u'}' : cs[v];
            end = cs.find(close, v + 1);
            if (end == std::u16string_view::npos) end = cs.size();
            value = std::u16string(cs.substr(v + 1, end - v - 1));
            // Whatever stands between the closing mark and the next semicolon is skipped.
            end = cs.find(u';', end);
            if (end == std::u16string_view::npos) end = cs.size();
        } else {
            end = cs.find(u';', v);
            if (end == std::u16string_view::npos) end = cs.size();
            value = std::u16string(automation::rtrim_view(cs.substr(v, end - v)));
        }
        if (!name.empty()) pairs.emplace_back(std::u16string(name), std::move(value));
        i = end + 1;
    }
    return pairs;
}

// The first pair wins when a key is repeated: "Provider=SQLite;Provider=PostgreSQL" gives SQLite.
std::optional<std::u16string> connection_value(std::u16string_view cs, std::u16string_view key) {
    for (auto& [name, value] : connection_pairs(cs))
        if (automation::equals_ignore_case(name, key)) return std::move(value);
    return std::nullopt;
}

bool is_sqlite_provider(std::u16string_view cs) {
    auto provider = connection_value(cs, u"Provider");
    return provider && automation::equals_ignore_case(*provider, u"SQLite");
}

bool is_postgresql_provider(std::u16string_view cs) {
    auto provider = connection_value(cs, u"Provider");
    return provider && automation::equals_ignore_case(*provider, u"PostgreSQL");
}

bool is_sqlite_odbc_driver(std::u16string_view cs) {
    auto driver = connection_value(cs, u"Driver");
    // The name may stand anywhere in the driver's value, in any case, so both "{SQLite3 ODBC
    // Driver}" and a library path containing "sqlite" match.
    return driver && automation::InStr(automation::LCase(*driver), u"sqlite") > 0;
}

}  // namespace db
