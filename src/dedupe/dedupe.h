// The duplicate search: does a member with these details already exist? The page names columns
// of the tables that can be joined onto member, with the values to look for; the search builds
// one SELECT with an equality condition per column, each value written by the column's type as
// the database's catalogue gives it, and reports no member, the one matching member's key, or
// several. One object serves one search: its column list is never cleared.
#pragma once

#include <memory>
#include <string>

#include "automation/dictionary.h"

namespace duplicates {

class dedupe {
public:
    dedupe();

    // The database to search; the catalogue reads make it the thread's shared connection string.
    // Empty stands for the shared connection string.
    std::u16string DNSConnectionString;

    // key is table + "." + column, stored in lower case; Item keeps its case. The key must name a
    // column of a table the search joins, in plain identifiers; a key already added fails (457).
    void addColumns(std::u16string& key, std::u16string& Item);
    // "0" when no member matches, the member's key when exactly one does, "-1" for several.
    std::u16string search();
    // The statement search runs; each read asks the catalogue again.
    std::u16string SearchSQL();

private:
    std::shared_ptr<automation::Dictionary> columns_;
};

}  // namespace duplicates
