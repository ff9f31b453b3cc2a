/*
 * Checks the Encoder class by name. fMakeHex adds key codes to the text and writes each sum as two
 * hexadecimal digits, and fEncrypt then shuffles those digits as fSplitInfo does; fMakeStr and
 * fDecrypt go the other way. fGetKeyMod supplies the key code for a position and lengthens the key
 * when it is too short. The failure cases fix the length limits and the argument each error names.
 */
#include <gtest/gtest.h>

#include "automation/strings.h"
#include "support/late_bound.h"

using namespace test_support;
using automation::err::InvalidCall;
using automation::err::Overflow;
using automation::err::TypeMismatch;

namespace {

// args is a copy, so changes to by-reference arguments are lost here; tests that look at the key
// afterwards use call_member with their own vector.
std::u16string encoder(std::u16string_view member, std::vector<Variant> args) {
    return call_member(u"Encoder", member, args).as_string();
}

}  // namespace

TEST(Encoder, SplitAndZip) {
    // Splitting puts the characters at even indexes first and those at odd ones after them, and
    // zipping reverses it. With an odd length the first part is one longer: 0123456 gives 0246 and
    // 135.
    struct Case {
        const char16_t *plain, *split;
    } cases[] = {{u"abc", u"acb"}, {u"abcd", u"acbd"}, {u"a", u"a"}, {u"", u""}, {u"0123456", u"0246135"}};
    for (const auto& c : cases) {
        EXPECT_EQ(encoder(u"fSplitInfo", {Variant(c.plain)}), c.split);
        EXPECT_EQ(encoder(u"fZipInfo", {Variant(c.split)}), c.plain);
    }
}

TEST(Encoder, KeyModDoublesTheCallersKey) {
    std::vector<Variant> args{Variant(int32_t{5}), Variant(u"ab")};
    // Positions count from 1. For position 5 the key ab doubles to abab, still too short, then to
    // abababab, whose fifth character is a, 97. The caller's variable keeps the longer key.
    EXPECT_EQ(call_member(u"Encoder", u"fGetKeyMod", args), Variant(u"97"));
    EXPECT_EQ(args[1], Variant(u"abababab"));
    EXPECT_EQ(encoder(u"fGetKeyMod", {Variant(int32_t{2}), Variant(u"ab")}), u"98");
    // An empty key stays empty however often it is doubled, so it has to be refused.
    EXPECT_EQ(call_failure(u"Encoder", u"fGetKeyMod", {Variant(int32_t{1}), Variant(u"")}).number, InvalidCall);
    Failure zero = call_failure(u"Encoder", u"fGetKeyMod", {Variant(int32_t{0}), Variant(u"ab")});
    EXPECT_EQ(zero.number, InvalidCall);
    EXPECT_TRUE(mentions(zero.description, u"Encoder.fGetKeyMod: argument position"));
    EXPECT_EQ(call_failure(u"Encoder", u"fGetKeyMod", {Variant(int32_t{40000}), Variant(u"ab")}).number, Overflow);
}

TEST(Encoder, HexFormAndItsShuffledForm) {
    // The sums 131 and 133 are 83 and 85 in hexadecimal.
    EXPECT_EQ(encoder(u"fMakeHex", {Variant(u"AB"), Variant(u"BC")}), u"8385");  // 65+66, 66+67
    EXPECT_EQ(encoder(u"fMakeStr", {Variant(u"8385"), Variant(u"BC")}), u"AB");
    // 6a is 106, and 106 - 66 = 40 is the opening parenthesis.
    EXPECT_EQ(encoder(u"fMakeStr", {Variant(u"6a"), Variant(u"B")}), u"(");  // lower-case digits read too
    const std::u16string text = u"Password with a longer text than the key!";
    std::vector<Variant> hex_args{Variant(text), Variant(u"Key")};
    const std::u16string hex = call_member(u"Encoder", u"fMakeHex", hex_args).as_string();
    EXPECT_EQ(hex_args[1].as_string().substr(0, 3), u"Key");  // the caller's key may have grown
    const std::u16string shuffled = encoder(u"fEncrypt", {Variant(text), Variant(u"Key")});
    ASSERT_EQ(shuffled.size(), 2 * text.size());
    // The first half of the shuffled text holds the leading digit of each pair, the second half
    // the trailing digits.
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(shuffled[i], hex[2 * i]);
        EXPECT_EQ(shuffled[text.size() + i], hex[2 * i + 1]);
    }
    EXPECT_EQ(encoder(u"fDecrypt", {Variant(shuffled), Variant(u"Key")}), text);
    // Sums below 16 are written with two digits so that they read back.
    EXPECT_EQ(encoder(u"fMakeHex", {Variant(u"\x01"), Variant(u"\x02")}), u"03");
    EXPECT_EQ(
        encoder(u"fDecrypt", {Variant(encoder(u"fEncrypt", {Variant(u"\x01"), Variant(u"\x02")})), Variant(u"\x02")}),
        u"\x01");
}

TEST(Encoder, EmptyKeyGivesEmptyText) {
    // 4142 is valid hexadecimal, so the empty result comes from the key alone. Unlike fGetKeyMod,
    // these methods raise no error for it.
    for (const char16_t* member : {u"fMakeHex", u"fMakeStr", u"fEncrypt", u"fDecrypt"})
        EXPECT_EQ(encoder(member, {Variant(u"4142"), Variant(u"")}), u"") << automation::to_utf8(member);
}

TEST(Encoder, Failures) {
    struct Case {
        const char16_t* member;
        // A string rather than a pointer, because some cases build very long texts.
        std::u16string str;
        int number;
        const char16_t* named;
    } cases[] = {
        {u"fMakeStr", u"4G", TypeMismatch, u"Encoder.fMakeStr: argument str"},
        {u"fDecrypt", u"x1", TypeMismatch, u"Encoder.fDecrypt: argument str"},
        {u"fMakeStr", u"01", InvalidCall, u"Encoder.fMakeStr: argument str"},      // 1 - 75 is below 0
        {u"fMakeHex", u"\u00ff", InvalidCall, u"Encoder.fMakeHex: argument str"},  // 255 + 75 needs three digits
        {u"fMakeHex", std::u16string(32768, u'a'), Overflow, u"Encoder.fMakeHex: argument str"},
        {u"fEncrypt", std::u16string(16384, u'a'), Overflow, u"Encoder.fEncrypt: argument str"},  // its hex form
        {u"fSplitInfo", std::u16string(32768, u'a'), Overflow, u"Encoder.fSplitInfo: argument str"},
    };
    for (const auto& c : cases) {
        std::vector<Variant> args{Variant(c.str)};
        // fSplitInfo takes the text alone; a key as well would give a wrong argument count instead
        // of the expected overflow. The code of K is 75, as used in the sums above.
        if (std::u16string_view(c.member) != u"fSplitInfo") args.emplace_back(u"K");
        Failure f = call_failure(u"Encoder", c.member, args);
        EXPECT_EQ(f.number, c.number) << automation::to_utf8(c.member) << " " << c.str.size();
        EXPECT_TRUE(mentions(f.description, c.named)) << automation::to_utf8(f.description);
    }
    // The limit of 32767 applies to the hexadecimal form too: 16383 characters need 32766 digits
    // and pass, while 16384 need 32768.
    EXPECT_EQ(encoder(u"fEncrypt", {Variant(std::u16string(16383, u'a')), Variant(u"K")}).size(), 32766u);
    EXPECT_EQ(call_failure(u"Encoder", u"fMakeHex", {Variant(u"a"), Variant::null()}).number,
              automation::err::InvalidUseOfNull);
}
