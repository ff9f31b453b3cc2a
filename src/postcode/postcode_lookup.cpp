/*
 * Finds the addresses of a postcode and returns them as a collection of dictionaries, one per row
 * and ordered by the first address line. The text typed in is first brought to the form of the key
 * column; without a match the collection is empty.
 */
#include "postcode/postcode_lookup.h"

#include <array>
#include <memory>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"

namespace postcode {

namespace {

// The postcode as the table keeps it: upper case, without blanks.
std::u16string postcode_key(const std::u16string& text) {
    std::u16string key;
    // "ab1 2cd" becomes "AB12CD". Only the plain blank is dropped; a tab or hyphen stays and
    // prevents a match.
    for (char16_t ch : automation::UCase(text))
        if (ch != u' ') key += ch;
    return key;
}

}  // namespace

automation::Object PostcodeLookup::Find(const std::u16string& sPostcode, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    auto addresses = std::make_shared<automation::Collection>();
    const std::array<automation::Variant, 1> key{automation::Variant(postcode_key(sPostcode))};
    db::Connection connection = shared::OpenConnection();
    db::Recordset rows = connection.Execute(
        u"SELECT address1, address2, address3, town, county, postcode, country FROM postcode "
        u"WHERE postcode_key = ? ORDER BY address1",
        key);
    // Matched to the selected columns by position, so the SELECT list, these names and the loop's
    // 7 must change together.
    static constexpr std::u16string_view names[] = {u"Add1",   u"Add2",     u"Add3",   u"Town",
                                                    u"County", u"Postcode", u"Country"};
    for (; !rows.EOF(); rows.MoveNext()) {
        // Each row needs its own dictionary, since adding "Add1" a second time to the same one
        // would fail.
        auto address = std::make_shared<automation::Dictionary>();
        for (int32_t i = 0; i < 7; ++i)
            address->Add(automation::Variant(std::u16string(names[i])),
                         automation::Variant(automation::text_or_empty(rows.Field(i))));
        addresses->Add(automation::Variant(automation::Object(address)));
    }
    return addresses;
}

}  // namespace postcode
