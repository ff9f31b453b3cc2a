/*
 * Checks a text cipher and a builder of database connection strings through late-bound calls, by
 * class and member name. The helpers encrypt and decrypt hand one text to the cipher's two
 * functions, and the tests compare whole Variants, so the type of a result counts as well as its
 * text. Failures come back from call_failure and are checked by number and by parts of the
 * description. The OleDB tests lean on the cipher too, because the password may arrive scrambled.
 */
#include <gtest/gtest.h>

#include "automation/strings.h"
#include "support/late_bound.h"
#include "support/scoped_env.h"

using namespace test_support;
using automation::err::InvalidCall;
using automation::err::Overflow;

namespace {

Variant encrypt(const std::u16string& text) {
    return call_member(u"decrypt", u"fEncryptString", {Variant(text)});
}
Variant decrypt(const std::u16string& text) {
    return call_member(u"decrypt", u"fDecryptString", {Variant(text)});
}

}  // namespace

TEST(decrypt, ShiftsEachCodeByTheRepeatedComponentKey) {
    // 'a'+'M' = 174, 'b'+'a' = 195, 'c'+'p' = 211 in Windows-1252.
    EXPECT_EQ(encrypt(u"abc"), Variant(u"\u00ae\u00c3\u00d3"));
    EXPECT_EQ(decrypt(u"\u00ae\u00c3\u00d3"), Variant(u"abc"));
    std::u16string printable;
    // The 95 codes from 32 to 126 run past the end of the key, so the round trip also covers the
    // place where the key starts again.
    for (char16_t c = 32; c < 127; ++c) printable += c;  // longer than the key
    Variant scrambled = encrypt(printable);
    ASSERT_EQ(scrambled.as_string().size(), printable.size());
    EXPECT_EQ(decrypt(scrambled.as_string()), Variant(printable));
}

TEST(decrypt, EveryWindows1252CodeReadsBack) {
    // Codes that have no character in the code page (129, 141, ...) must come back too.
    for (int code = 0; code + 'M' <= 255; ++code) {
        // 'M' is 77, the first character of the key, so the loop covers codes 0 to 178: 178 + 77 =
        // 255 is the last sum that still fits one byte.
        std::u16string plain(1, automation::Chr(code));
        EXPECT_EQ(decrypt(encrypt(plain).as_string()), Variant(plain)) << code;
    }
}

TEST(decrypt, EmptyTextsAndFailures) {
    // Encrypting an empty text gives an Empty Variant, while decrypting one gives the Boolean
    // False, which a caller must not take for a text.
    EXPECT_EQ(encrypt(u""), Variant());
    EXPECT_EQ(decrypt(u""), Variant(false));
    // The difference is -12, below the first code, so the call has to fail instead of wrapping
    // round to 244.
    Failure below = call_failure(u"decrypt", u"fDecryptString", {Variant(u"A")});  // 65 - 77
    EXPECT_EQ(below.number, InvalidCall);
    EXPECT_TRUE(mentions(below.description, u"decrypt.fDecryptString: argument sCrypt"));
    EXPECT_EQ(call_failure(u"decrypt", u"fEncryptString", {Variant(u"\u00ff")}).number, InvalidCall);  // 255 + 77
    // 32767, the largest signed 16-bit number, is the longest text accepted; one character more
    // raises Overflow instead of giving a shortened result.
    EXPECT_EQ(encrypt(std::u16string(32767, u'a')).as_string().size(), 32767u);
    Failure long_text = call_failure(u"decrypt", u"fEncryptString", {Variant(std::u16string(32768, u'a'))});
    EXPECT_EQ(long_text.number, Overflow);
    EXPECT_TRUE(mentions(long_text.description, u"argument sCrypt"));
    EXPECT_EQ(call_failure(u"decrypt", u"fDecryptString", {Variant::null()}).number, automation::err::InvalidUseOfNull);
}

TEST(decrypt, KeyComesFromTheEnvironmentBeforeTheSettingsFile) {
    ScopedEnv key("TAMBERLO257_CIPHER_KEY", "B");
    // A key of one letter repeats at each position, so both letters get the same shift; code 131
    // is U+0192 in Windows-1252.
    EXPECT_EQ(encrypt(u"AA"), Variant(u"\u0192\u0192"));  // 65 + 66 = 131
}

TEST(decrypt, MissingKeyIsAClearError) {
    ScopedEnv key("TAMBERLO257_CIPHER_KEY", nullptr);
    // The settings file has to be absent as well, since it is the second place a key may come
    // from. The message must name both sources and the file that was looked for.
    ScopedEnv config("TAMBERLO257_CONFIG", TAMBERLO257_SOURCE_DIR "/etc/no-such-file.ini");
    Failure f = call_failure(u"decrypt", u"fEncryptString", {Variant(u"x")});
    EXPECT_EQ(f.number, InvalidCall);
    EXPECT_TRUE(mentions(f.description, u"TAMBERLO257_CIPHER_KEY"));
    EXPECT_TRUE(mentions(f.description, u"CipherKey"));
    EXPECT_TRUE(mentions(f.description, u"no-such-file.ini"));
}

TEST(OleDB, AssemblesTheConnectionString) {
    std::vector<Variant> args{Variant(u"db1"), Variant(u"web"), Variant(u"pw"), Variant(u"members"), Variant(false)};
    EXPECT_EQ(call_member(u"OleDB", u"fAssembleString", args),
              Variant(u"Driver=SQL Server;server=db1;uid=web;pwd=pw;database=members;"));
    EXPECT_EQ(call_member(u"OleDB", u"fAssembleString",
                          {Variant(u"db1"), Variant(u"web"), Variant(u""), Variant(u"members"), Variant(false)}),
              Variant(u"Driver=SQL Server;server=db1;uid=web;pwd=;database=members;"));
}

TEST(OleDB, TakesTheScrambledPasswordAndHandsBackThePlainOne) {
    // The arguments stay in a named vector because the call writes the plain password back into
    // the third one, which is read after the call.
    std::vector<Variant> args{Variant(u"db1"), Variant(u"web"), encrypt(u"s3cret!"), Variant(u"members"),
                              Variant(true)};
    EXPECT_EQ(call_member(u"OleDB", u"fAssembleString", args),
              Variant(u"Driver=SQL Server;server=db1;uid=web;pwd=s3cret!;database=members;"));
    EXPECT_EQ(args[2], Variant(u"s3cret!"));
    // An empty scrambled password is an empty password, not the text of the false result.
    EXPECT_EQ(call_member(u"OleDB", u"fAssembleString",
                          {Variant(u"db1"), Variant(u"web"), Variant(u""), Variant(u"members"), Variant(true)}),
              Variant(u"Driver=SQL Server;server=db1;uid=web;pwd=;database=members;"));
}

TEST(OleDB, QuotesValuesThatWouldAddAttributes) {
    // A value with a semicolon or a leading brace is wrapped in braces, and a closing brace inside
    // it is doubled: a}b;c becomes {a}}b;c}. Left bare, the semicolon in the user name would end
    // uid and start a second database attribute.
    EXPECT_EQ(call_member(u"OleDB", u"fAssembleString",
                          {Variant(u"db1"), Variant(u"web;database=master"), Variant(u"a}b;c"), Variant(u"{x"),
                           Variant(false)}),
              Variant(u"Driver=SQL Server;server=db1;uid={web;database=master};pwd={a}}b;c};database={{x};"));
}
