/*
 * Splits a column key into table and column and raises an error naming the key when either part is
 * unacceptable. Both parts must be plain identifiers before the table is looked up in the fixed
 * list. That lookup is case-sensitive, so callers must pass the key in lower case.
 */
#include "dedupe/column_key.h"

#include <algorithm>
#include <array>

#include "automation/error.h"

namespace duplicates {

namespace {

// The base table and the tables with a join onto it.
constexpr std::array<std::u16string_view, 7> kJoinableTables = {
    u"member", u"individual", u"individual_loc", u"organisation", u"organisation_loc", u"location", u"email"};

bool plain_identifier(std::u16string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

[[noreturn]] void refuse(std::u16string_view key, std::u16string_view why) {
    automation::raise(automation::err::InvalidCall,
                      u"the column key '" + std::u16string(key) + u"' " + std::u16string(why));
}

}  // namespace

ColumnKey parse_column_key(std::u16string_view key) {
    const size_t dot = key.find(u'.');
    if (dot == std::u16string_view::npos) refuse(key, u"has no column part: it must be table.column");
    // Only the first dot splits, so "member.a.b" gives the column "a.b", which the identifier
    // check then refuses; an empty part, as in "member.", fails there too.
    ColumnKey parsed{std::u16string(key.substr(0, dot)), std::u16string(key.substr(dot + 1))};
    if (!plain_identifier(parsed.table) || !plain_identifier(parsed.column))
        refuse(key, u"must be table.column in letters, digits and underscores only");
    if (std::find(kJoinableTables.begin(), kJoinableTables.end(), parsed.table) == kJoinableTables.end())
        refuse(key,
               u"names a table the search does not join (member, individual, individual_loc, organisation, "
               u"organisation_loc, location, email)");
    return parsed;
}

}  // namespace duplicates
