// A stored address as one text, its parts joined by the caller's delimiter.
#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "worddoc/word_doc.h"

namespace worddoc {

// An unknown location gives an empty text, not an error. A connection string passed here replaces
// DNSConnectionString for later calls as well.
Variant WordDoc::ReturnAddress(int32_t LocationRef, const std::u16string& AddressDeliminator,
                               const std::u16string& connectionString) {
    if (!connectionString.empty()) DNSConnectionString = connectionString;
    db::Connection connection = db::Connection::Open(DNSConnectionString);
    db::Recordset rows = connection.Execute(
        u"SELECT display_name, building_number, building_name, address1, address2, address3, town, county, postcode, "
        u"country FROM location l WHERE l.location_ref = " +
        automation::decimal(LocationRef));
    std::u16string result;
    if (!rows.EOF()) {
        // A part without leading blanks; a Null is absent.
        auto part = [&](std::u16string_view column) {
            return automation::LTrim(automation::text_or_empty(rows.Field(column)));
        };
        const std::u16string& delimiter = AddressDeliminator;
        // Number, name and first address line share one line, and the delimiter comes only after
        // address1. With ", " as delimiter, "12", "Mill House", "High Street" and town "Leeds"
        // build "12 Mill House High Street, Leeds, " before the end is cut.
        if (auto v = part(u"building_number"); !v.empty()) result = v;
        if (auto v = part(u"building_name"); !v.empty()) result += u" " + v;
        if (auto v = part(u"address1"); !v.empty()) result += u" " + v + delimiter;
        for (const char16_t* column : {u"address2", u"address3", u"town", u"county", u"postcode", u"country"})
            if (auto v = part(column); !v.empty()) result += v + delimiter;
        // Without a building number the text starts with the blank put before the name or
        // address1.
        result = automation::LTrim(result);
        // Removes the one delimiter left after the last part.
        if (!delimiter.empty() && result.ends_with(delimiter)) result.resize(result.size() - delimiter.size());
    }
    rows.Close();
    connection.Close();
    return Variant(result);
}

}  // namespace worddoc
