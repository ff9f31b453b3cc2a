/*
 * Compares the literals that the sql helpers build with their exact expected text, and checks
 * which spellings is_now accepts.
 */
#include "shared/sql_literals.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlLiterals, QuotesNumbersAndNulls) {
    struct Case {
        std::u16string got, want;
    };
    // Two apostrophes double to four, and the enclosing pair makes six. Keys of zero and below
    // give the null word, spelled as the second argument has it.
    const Case cases[] = {
        {sql::text(u"O'Neil"), u"'O''Neil'"},
        {sql::text(u""), u"''"},
        {sql::text(u"''"), u"''''''"},
        {sql::text(u"'); DROP TABLE member; --"), u"'''); DROP TABLE member; --'"},
        {sql::number(-12), u"-12"},
        {sql::number(2147483648), u"2147483648"},
        {sql::text_or_null(u""), u"null"},
        {sql::text_or_null(u"", u"NULL"), u"NULL"},
        {sql::text_or_null(u"it's"), u"'it''s'"},
        {sql::key_or_null(0), u"null"},
        {sql::key_or_null(-5, u"Null"), u"Null"},
        {sql::key_or_null(1), u"1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SqlLiterals, CurrentTimeInAnyLetterCase) {
    EXPECT_TRUE(sql::is_now(u"getdate()"));
    EXPECT_TRUE(sql::is_now(u"GetDate()"));
    // Nothing is trimmed before comparing, so one trailing blank is enough to fail.
    EXPECT_FALSE(sql::is_now(u"getdate() "));
    EXPECT_FALSE(sql::is_now(u"getdate"));
}

}  // namespace
