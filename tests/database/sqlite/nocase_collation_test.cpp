// The NOCASE collation orders texts by their case folding, trailing blanks ignored, whatever length
// of ASCII they share before they differ.
#include "database/sqlite/nocase_collation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// -1, 0 or 1: how left orders against right under the collation.
int order(sqlite3* db, const std::string& left, const std::string& right) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE THEN -1 WHEN ?1 = ?2 COLLATE NOCASE THEN 0 "
                                 "ELSE 1 END",
                                 -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, left.data(), static_cast<int>(left.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, right.data(), static_cast<int>(right.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int r = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return r;
}

TEST(NocaseCollation, OrdersByFoldedTextWithoutTrailingBlanks) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(db::sqlite::register_nocase_collation(db), SQLITE_OK);
    const struct {
        const char* left;
        const char* right;
        int order;
    } cases[] = {
        {"Country 999", "Country 750", 1},
        {"Country 99", "country 999", -1},
        {"abcdefghIJKLMNOPqr", "ABCDEFGHijklmnopQR", 0},
        {"abcdefghijklmnop", "abcdefghijklmnoq", -1},
        {"abcdefgh", "abcdefgh   ", 0},
        {"abcdefgh ", "abcdefghi", -1},
        {"abcdefghi", "abcdefgh", 1},
        {"abcdefgh[", "ABCDEFGHZ", -1},  // "[" sorts before "z", the folded "Z"
        {"abcdefgh_x", "abcdefghax", -1},
        {"abcdefgh\xC3\xA9", "ABCDEFGH\xC3\x89", 0},  // é and É after eight shared bytes
        {"abcdefgh\xC3\xA9", "abcdefghf", 1},
        {"stra\xC3\x9F"
         "e",
         "STRASSE", 0},
        {"@bcdefghi", "Abcdefghi", -1},  // "@" and "`" border A-Z and a-z
        {"ABCDEFGHIJK@", "abcdefghijk`", -1},
        {"Zz", "zZ", 0},
        {"ABCDEFGHIJ", "abcdefghiK", -1},  // the case differs in bytes both eights hold
        {"abcdefghX\xC3\xA9", "abcdefghY\xC3\xA9", -1},
        {"\xC3\xA9"
         "abcdefghij",
         "\xC3\x89"
         "ABCDEFGHIK",
         -1},
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(order(db, c.left, c.right), c.order) << c.left << " / " << c.right;
        EXPECT_EQ(order(db, c.right, c.left), -c.order) << c.right << " / " << c.left;
    }
    sqlite3_close(db);
}

}  // namespace
