/*
 * Parses INI text from memory, then loads files from the source tree, and checks what lookups by
 * section and key give. A lookup returns an optional, which keeps an entry with an empty value
 * apart from one that is absent.
 */
#include "shared/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>

using shared::SettingsFile;

TEST(SettingsFile, ReadsSectionsEntriesAndComments) {
    SettingsFile f = SettingsFile::parse(
        "\xEF\xBB\xBF; a comment\r\n"
        "Top = first\r\n"
        "[Mail]\n"
        "  Server=smtp.example.org  \n"
        "; Server=commented\n"
        "Query = a=b ; not a comment\n"
        "server=second\n"
        "no equals sign here\n"
        "Empty=\n"
        "[ other ]\n"
        "Name=\xC3\xA9t\xC3\xA9\n"
        "[mail]\n"
        "Late=yes");
    EXPECT_EQ(f.get(u"", u"top"), u"first");
    EXPECT_EQ(f.get(u"MAIL", u"SERVER"), u"smtp.example.org");  // the first of two counts
    EXPECT_EQ(f.get(u"Mail", u"Query"), u"a=b ; not a comment");
    EXPECT_EQ(f.get(u"Mail", u"Empty"), u"");
    EXPECT_EQ(f.get(u"Mail", u"Late"), u"yes");  // a section named again continues
    EXPECT_EQ(f.get(u"other", u"Name"), u"\u00e9t\u00e9");
    EXPECT_EQ(f.get(u"Mail", u"Top"), std::nullopt);
    EXPECT_EQ(f.get(u"Missing", u"Top"), std::nullopt);
    // The unnamed section before the first heading, Mail and other; the later mail heading adds
    // none.
    ASSERT_EQ(f.sections().size(), 3u);
    const auto& entries = f.section(u"mail")->entries;
    // Server, Query, the second server, Empty and Late make five: a duplicate key stays in the
    // list although get passes over it.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e.verbatim; }), 5);
}

TEST(SettingsFile, LoadsTheShippedFileAndNothingForAMissingOne) {
    auto shipped = SettingsFile::load(TAMBERLO257_SOURCE_DIR "/etc/tamberlo257.ini");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->get(u"", u"CipherKey"), u"MaplePondVixen");
    EXPECT_FALSE(SettingsFile::load(TAMBERLO257_SOURCE_DIR "/etc/no-such-file.ini"));
}
