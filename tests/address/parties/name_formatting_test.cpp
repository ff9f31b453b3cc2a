// Initials and first words need no database; the template names are tested against one in
// party_creation_test.cpp's fixture file.
#include <gtest/gtest.h>

#include <thread>

#include "address/address.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"

using automation::Variant;

TEST(NameFormatting, Initials) {
    contacts::address a;
    struct Case {
        std::u16string input, initials;
    } cases[] = {
        {u"", u""},
        {u"anne-marie louise", u"A-M L"},
        {u"john paul", u"J P"},
        {u"J. R.", u"J.  R."},  // the full stop brings the blank, then the blank brings the R
        {u"John ", u"J "},
        {u"Mary", u"M"},
        {u"mary", u"m"},  // no separator, so no upper-casing
        {u"émile zola", u"É Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(a.GetInitials(c.input), c.initials) << automation::to_utf8(c.input);
}

TEST(NameFormatting, InitialsOfAnOverlongNameOverflow) {
    contacts::address a;
    EXPECT_EQ(a.GetInitials(std::u16string(32767, u'a')), u"a");
    try {
        a.GetInitials(std::u16string(32768, u'a'));
        FAIL() << "no overflow";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
    }
}

TEST(NameFormatting, FirstWordShortensTheVariable) {
    contacts::address a;
    struct Case {
        Variant in;
        std::u16string word;
        Variant after;
    } cases[] = {
        {Variant(u"John  Paul"), u"John", Variant(u"John")},
        {Variant(u" John"), u"", Variant(u"")},  // the first blank is the first character
        {Variant(u"John"), u"John", Variant(u"John")},
        {Variant::null(), u"", Variant(u"")},
        {Variant(int32_t{42}), u"42", Variant(int32_t{42})},  // no blank: left as it came
    };
    for (auto& c : cases) {
        Variant word = c.in;
        EXPECT_EQ(a.GetFirstWord(word), c.word);
        EXPECT_EQ(word, c.after);
    }
}

TEST(NameFormatting, TemplateNamesFailWithoutAConnectionString) {
    std::thread([] {  // a fresh thread: no page has handed over a connection string
        contacts::address a;
        EXPECT_THROW(a.GetLabelName(u"Mr", u"Smith", u"", u"", u"", u""), automation::Error);
    })
        .join();
}
