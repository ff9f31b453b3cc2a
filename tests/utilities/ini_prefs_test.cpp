/*
 * Exercises a reader and writer of INI files by calling it directly and then comparing both the
 * values read back and the exact bytes on disk. The fixture gives each test a folder of its own,
 * and its helpers save and get go through one shared object and one file path. The tests cover
 * case-insensitive names, the Windows-1252 encoding, limits, refused input, unusable files and
 * parallel writers. The last test instead calls by class name and uses a file name without a
 * folder.
 */
#include "utilities/ini_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "automation/strings.h"
#include "base/file_contents.h"
#include "support/late_bound.h"

using namespace test_support;
namespace fs = std::filesystem;

namespace {

class InIPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name together keep parallel runs apart. Removing the
        // folder first clears what an interrupted run with the same number may have left.
        folder_ = fs::temp_directory_path() / ("inipref-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = automation::from_utf8((folder_ / "site.ini").string());
    }
    void TearDown() override { fs::remove_all(folder_); }

    void save(std::u16string section, std::u16string key, std::u16string value) {
        prefs_.ProfileSaveItem(section, key, value, file_);
    }
    std::u16string get(std::u16string section, std::u16string key, std::u16string fallback = u"(default)") {
        return prefs_.ProfileGetItem(section, key, fallback, file_);
    }
    // An unreadable file gives "(none)", which keeps it apart from a file that exists but is
    // empty.
    std::string bytes() { return base::read_file_contents(automation::to_utf8(file_)).value_or("(none)"); }

    fs::path folder_;
    std::u16string file_;
    utilities::InIPrefs prefs_;
};

}  // namespace

TEST_F(InIPrefsTest, WritesReadsAndDeletesWithoutRegardToCase) {
    save(u"Mail", u"Server", u"smtp.example.org");
    save(u"mail", u"PORT", u"25");
    save(u"Other", u"Empty", u"");
    EXPECT_EQ(get(u"MAIL", u"server"), u"smtp.example.org");
    EXPECT_EQ(get(u"Mail", u"Port"), u"25");
    EXPECT_EQ(get(u"Other", u"Empty"), u"");  // a key holding "" is not missing
    EXPECT_EQ(get(u"Mail", u"Missing"), u"(default)");
    EXPECT_EQ(get(u"Missing", u"Server"), u"(default)");
    // The spelling that was written first stays: the second save finds [Mail] although it asked
    // for "mail", and PORT keeps its capitals although it is read as "Port".
    EXPECT_EQ(bytes(), "[Mail]\r\nServer=smtp.example.org\r\nPORT=25\r\n[Other]\r\nEmpty=\r\n");

    save(u"MAIL", u"server", u"mail.example.org");  // the existing entry changes in place
    std::u16string section = u"mail", key = u"port";
    prefs_.ProfileDeleteItem(section, key, file_);
    EXPECT_EQ(bytes(), "[Mail]\r\nServer=mail.example.org\r\n[Other]\r\nEmpty=\r\n");
    prefs_.ProfileDeleteSection(section, file_);
    EXPECT_EQ(get(u"Mail", u"Server"), u"(default)");
    EXPECT_EQ(get(u"Other", u"Empty"), u"");
}

TEST_F(InIPrefsTest, KeepsCommentsAndStoresWindows1252) {
    fs::path path = automation::to_utf8(file_);
    {
        // The block closes the stream, so the bytes are on disk before the first read.
        std::ofstream out(path, std::ios::binary);
        out << "; kept\r\n[Names]\r\nCity=Z\xfcrich\r\n\r\n[Next]\r\nA=1\r\n";
    }
    EXPECT_EQ(get(u"Names", u"City"), u"Z\u00fcrich");
    // The euro sign is byte 80 and the accented e is byte E9. The last character takes two UTF-16
    // units but becomes a single "?", so the two characters without a form give two question
    // marks, not three.
    save(u"Names", u"Greeting", u"\u20ac caf\u00e9 \u65e5\U0001F600");  // no form in Windows-1252: "?"
    // The new key goes after the last entry of its section and before the blank line, so the
    // spacing between sections survives.
    EXPECT_EQ(bytes(), "; kept\r\n[Names]\r\nCity=Z\xfcrich\r\nGreeting=\x80 caf\xe9 ??\r\n\r\n[Next]\r\nA=1\r\n");
    EXPECT_EQ(get(u"Names", u"Greeting"), u"\u20ac caf\u00e9 ??");
    // A key that has no form in Windows-1252 is simply not found.
    EXPECT_EQ(get(u"Names", u"\u65e5"), u"(default)");
}

TEST_F(InIPrefsTest, CutsLongValuesAndRefusesNamesThatWouldBreakTheFile) {
    save(u"S", u"Long", std::u16string(3000, u'x'));
    // 2047 characters is the most that comes back, and the limit holds for the caller's fallback
    // as well as for a stored value.
    EXPECT_EQ(get(u"S", u"Long").size(), 2047u);
    EXPECT_EQ(get(u"S", u"Missing", std::u16string(3000, u'd')).size(), 2047u);
    // The length 12 counts six letters, the NUL and five letters; without it the constructor
    // itself would stop at the NUL and the test would prove nothing.
    save(u"S", u"Nul", std::u16string(u"before\0after", 12));  // cut at the NUL, as a C string
    EXPECT_EQ(get(u"S", u"Nul"), u"before");
    const std::string before = bytes();
    // Each of these would be read back as something else: "]" ends a section name early, "=" ends
    // a key, a leading "[" or ";" turns the entry into a section or a comment, and a line break
    // starts a line of its own. The save is dropped without an error, so the file must not change
    // by a byte.
    for (auto [section, key, value] : {std::tuple{u"A]B", u"K", u"v"},
                                       {u"A", u"K=1", u"v"},
                                       {u"A\nB", u"K", u"v"},
                                       {u"A", u"K\r\n[Evil]", u"v"},
                                       {u"A", u"[Evil]", u"v"},
                                       {u"A", u";K", u"v"},
                                       {u"A", u"K", u"v\r\nInjected=1"}})
        save(section, key, value);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(get(u"Evil", u"Injected"), u"(default)");
}

TEST_F(InIPrefsTest, AnUnusableFileIsSilent) {
    std::u16string folder = automation::from_utf8(folder_.string()), empty, section = u"S", key = u"K", value = u"v",
                   fallback = u"d";
    // The folder cannot be opened as a file and the empty name names none. Saving and deleting
    // return quietly, and reading falls back to the caller's default.
    for (std::u16string* file : {&folder, &empty}) {
        prefs_.ProfileSaveItem(section, key, value, *file);
        EXPECT_EQ(prefs_.ProfileGetItem(section, key, fallback, *file), u"d");
        prefs_.ProfileDeleteSection(section, *file);
    }
    std::u16string unwritable = u"/proc/no-such-folder/x.ini";
    prefs_.ProfileSaveItem(section, key, value, unwritable);
    EXPECT_EQ(prefs_.ProfileGetItem(section, key, fallback, unwritable), u"d");
}

TEST_F(InIPrefsTest, ThreadsWritingDifferentKeysLoseNone) {
    constexpr int kThreads = 8, kKeys = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread has its own object, so keeping the writes apart cannot depend on state
            // inside one instance. A save that wrote back an outdated copy of the file would drop
            // another thread's key.
            utilities::InIPrefs prefs;
            for (int k = 0; k < kKeys; ++k) {
                std::u16string section = u"T" + automation::decimal(t), key = u"K" + automation::decimal(k),
                               value = automation::decimal(t * 1000 + k), file = file_;
                prefs.ProfileSaveItem(section, key, value, file);
            }
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(get(u"T" + automation::decimal(t), u"K" + automation::decimal(k)),
                      automation::decimal(t * 1000 + k));
    // Nothing but the INI file may remain, so a temporary or lock file left by a save fails the
    // test.
    for (const auto& entry : fs::directory_iterator(folder_)) EXPECT_EQ(entry.path().filename(), "site.ini");
}

TEST(InIPrefs, ANameWithoutAFolderLivesInTheSettingsFolder) {
    std::u16string section = u"Demo", key = u"Key", value = u"stored", name = u"ini-prefs-test.ini", fallback;
    Variant result =
        call_member(u"InIPrefs", u"ProfileSaveItem", {Variant(section), Variant(key), Variant(value), Variant(name)});
    EXPECT_TRUE(result.is_empty());
    EXPECT_EQ(
        call_member(u"InIPrefs", u"ProfileGetItem", {Variant(section), Variant(key), Variant(u""), Variant(name)}),
        Variant(u"stored"));
    fs::path expected = fs::path(TAMBERLO257_SOURCE_DIR) / "var" / "ini-prefs-test.ini";
    EXPECT_TRUE(fs::exists(expected));
    // This file lies in the source tree and not in a temporary folder, so the test has to remove
    // it itself.
    fs::remove(expected);
}
