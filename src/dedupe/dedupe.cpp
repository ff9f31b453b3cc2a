/*
 * Collects column and value pairs, has search_statement turn them into one SELECT, and reduces the
 * rows of its result to a single string. Columns must be added before search or SearchSQL is
 * called.
 */
#include "dedupe/dedupe.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "dedupe/column_key.h"
#include "dedupe/search_statement.h"
#include "shared/db_helpers.h"

namespace duplicates {

dedupe::dedupe() : columns_(std::make_shared<automation::Dictionary>()) {}

void dedupe::addColumns(std::u16string& key, std::u16string& Item) {
    std::u16string lower = automation::LCase(key);
    // Called only for the error it raises, so a bad key never enters the dictionary.
    parse_column_key(lower);
    columns_->Add(automation::Variant(std::move(lower)), automation::Variant(Item));
}

std::u16string dedupe::SearchSQL() {
    return search_statement(*columns_, DNSConnectionString);
}

std::u16string dedupe::search() {
    const std::u16string sql = SearchSQL();
    const std::u16string& database = DNSConnectionString.empty() ? shared::GetConnectionString() : DNSConnectionString;
    db::Connection connection = db::Connection::Open(database);
    // A member found through several rows (two addresses, two e-mail addresses) is one member.
    std::u16string found;
    // Comparing with the first key is enough: rows 7, 7 give "7", while 7, 9 give "-1" at the
    // second row.
    for (db::Recordset rs = connection.Execute(sql, db::CursorLocation::Client); !rs.EOF(); rs.MoveNext()) {
        std::u16string member = automation::CStr(rs.Field(0));
        if (found.empty())
            found = std::move(member);
        else if (member != found)
            return u"-1";
    }
    return found.empty() ? u"0" : found;
}

}  // namespace duplicates
