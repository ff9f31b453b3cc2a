/*
 * Builds one SELECT text from a dictionary of column keys and values. Keys are parsed first, then
 * each table gets an alias in an Aliases list, then the list is turned into joins and the keys
 * into equality conditions. Joins and conditions both look aliases up in that list, so it has to
 * be complete, including an added link table for location, before either text is written. The base
 * table member is addressed by its own name throughout.
 */
#include "dedupe/search_statement.h"

#include <algorithm>
#include <vector>

#include "automation/convert.h"
#include "automation/strings.h"
#include "dedupe/column_key.h"
#include "dedupe/column_value.h"

namespace duplicates {

namespace {

struct Alias {
    std::u16string table, alias;
};

// Tables in the order their joins are written. A table is looked up by name, so callers test has()
// before add() to keep one entry per table.
class Aliases {
public:
    const Alias* find(std::u16string_view table) const {
        auto it = std::find_if(list_.begin(), list_.end(), [&](const Alias& a) { return a.table == table; });
        return it == list_.end() ? nullptr : &*it;
    }
    bool has(std::u16string_view table) const { return find(table) != nullptr; }
    // The table must already be listed: the result of find is dereferenced without a test.
    const std::u16string& of(std::u16string_view table) const { return find(table)->alias; }
    void add(std::u16string table, size_t number) { list_.push_back({std::move(table), alias_name(number)}); }
    // The link table ahead of location, whose join refers to it: both go to the end, numbered
    // after the column keys.
    void link_location_through(std::u16string link, size_t key_count) {
        // Dropping the old entry changes the alias of location. With keys location.x and
        // individual.y, location starts as a0 and individual is a1; afterwards the link table is
        // a2 and location a3.
        std::erase_if(list_, [](const Alias& a) { return a.table == u"location"; });
        add(std::move(link), key_count);
        add(u"location", key_count + 1);
    }
    const std::vector<Alias>& list() const { return list_; }

private:
    static std::u16string alias_name(size_t number) { return u"a" + automation::decimal(static_cast<int64_t>(number)); }
    std::vector<Alias> list_;
};

// " INNER JOIN table A ON A.owner_ref = member.owner_ref"
std::u16string owner_join(std::u16string_view table, const std::u16string& a, std::u16string_view owner) {
    const std::u16string ref = std::u16string(owner) + u"_ref";
    return u" INNER JOIN " + std::u16string(table) + u" " + a + u" ON " + a + u"." + ref + u" = member." + ref;
}

std::u16string join_text(const Alias& entry, const Aliases& aliases) {
    const std::u16string& a = entry.alias;
    const std::u16string& t = entry.table;
    if (t == u"individual" || t == u"individual_loc") return owner_join(t, a, u"individual");
    if (t == u"organisation" || t == u"organisation_loc") return owner_join(t, a, u"organisation");
    // Adds a second join under the fixed alias e, which limits the rows by the code of the
    // address's type.
    if (t == u"email")
        return owner_join(t, a, u"individual") + u" INNER JOIN lookup e ON e.lookup_ref = " + a +
               u".type AND e.lookup_code not like 'WWW%'";
    if (t == u"location") {
        // Through each link table present; both present join location twice under one alias,
        // which the database refuses.
        std::u16string joins;
        // Yields one join per link table listed, and no text when there is none.
        for (const char16_t* link : {u"organisation_loc", u"individual_loc"})
            if (aliases.has(link))
                joins += u" INNER JOIN location " + a + u" ON " + a + u".location_ref = " + aliases.of(link) +
                         u".location_ref";
        return joins;
    }
    return {};  // member is the base table
}

}  // namespace

std::u16string search_statement(const automation::Dictionary& columns, const std::u16string& connection_string) {
    std::vector<ColumnKey> keys;
    for (const automation::Variant& key : columns.Keys()) keys.push_back(parse_column_key(automation::CStr(key)));

    Aliases aliases;
    // The alias number is the position of the first key that names the table, so numbers can have
    // gaps: keys on member, individual, individual, email give a0, a1 and a3.
    for (size_t i = 0; i < keys.size(); ++i)
        if (!aliases.has(keys[i].table)) aliases.add(keys[i].table, i);
    // Location has no direct join to an owner table. Without a link its join text would be empty
    // while its condition still used the alias. The individual link is tried first, and at most
    // one link is added.
    if (aliases.has(u"location") && aliases.has(u"individual") && !aliases.has(u"individual_loc"))
        aliases.link_location_through(u"individual_loc", keys.size());
    else if (aliases.has(u"location") && aliases.has(u"organisation") && !aliases.has(u"organisation_loc"))
        aliases.link_location_through(u"organisation_loc", keys.size());

    std::u16string joins;
    for (const Alias& entry : aliases.list()) joins += join_text(entry, aliases);

    std::u16string conditions;
    const std::vector<automation::Variant> values = columns.Items();
    // Keys and values are paired by position, so keys must stay in the dictionary's order.
    for (size_t i = 0; i < keys.size(); ++i) {
        const ColumnKey& k = keys[i];
        conditions += u" AND " + (k.table == u"member" ? std::u16string(u"member") : aliases.of(k.table)) + u"." +
                      k.column + u" = " +
                      column_value(k, automation::CStr(values[i]), column_type(k, connection_string));
    }
    // The constant condition lets each real one start with AND, and keeps the statement valid when
    // there are no columns.
    return u"SELECT member_ref,member.individual_ref FROM member" + joins + u" WHERE 1=1 " + conditions;
}

}  // namespace duplicates
