// Self-registration and component information, through the program's register command and a
// class registry of the test's own (TAMBERLO257_CONFIG names a settings file that points to it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "automation/factory.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "shared/library_settings.h"
#include "support/late_bound.h"
#include "support/run_program.h"
#include "utilities/file_version.h"

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder with a settings file that points to a registry file not yet
// created, so that nothing is written to the registry of the machine or the source tree. The path
// is handed over in the environment because both this process and the program started by
// run_program have to find the same file.
class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running side by side apart; tests within one
        // process share the name, which works because TearDown removes the folder before the next
        // SetUp.
        folder_ = fs::temp_directory_path() / ("registry-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "etc");
        registry_ = folder_ / "var" / "registry.ini";
        // The relative path is resolved against the folder above etc, which is why registry_ is
        // folder_/var/registry.ini. The temporary stream closes at the end of the statement, so
        // the settings are on disk before they are read.
        std::ofstream(folder_ / "etc" / "tamberlo257.ini") << "RegistryFile=var/registry.ini\n";
        const char* old = std::getenv("TAMBERLO257_CONFIG");
        old_config_ = old ? old : "";
        ::setenv("TAMBERLO257_CONFIG", (folder_ / "etc" / "tamberlo257.ini").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("TAMBERLO257_CONFIG", old_config_.c_str(), 1);
        fs::remove_all(folder_);
    }
    static std::u16string info(std::u16string_view member, std::u16string name) {
        return call_member(u"dllInfo", member, {Variant(name)}).as_string();
    }
    // A registry file that cannot be read counts as empty text.
    std::string registry() { return base::read_file_contents(registry_).value_or(""); }

    fs::path folder_, registry_;
    std::string old_config_;
};

}  // namespace

TEST_F(Registration, RegisterRecordsEveryClassAndUnregisterRemovesExactlyThat) {
    // An entry of another component, written with the same line ends the program uses. It shows
    // that registering adds to the file and that unregistering gives back exactly these bytes.
    const std::string foreign = "[other.Thing\\CLSID]\r\n@={00000000-0000-0000-0000-000000000001}\r\n";
    fs::create_directories(registry_.parent_path());
    std::ofstream(registry_, std::ios::binary) << foreign;

    ProgramRun run = run_program({"register"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string once = registry();
    // Registration takes two steps: the class name leads to a class identifier, and the section of
    // that identifier leads to the server's file, given as an absolute path.
    EXPECT_NE(once.find("[tamberlo257.address\\CLSID]\r\n@={F8D1E3F3-316D-4975-8E11-4DC84CD4DFF1}\r\n"),
              std::string::npos);
    EXPECT_NE(once.find("[CLSID\\{F8D1E3F3-316D-4975-8E11-4DC84CD4DFF1}\\InprocServer32]\r\n@=/"), std::string::npos);
    EXPECT_NE(once.find("libtamberlo257.so"), std::string::npos);
    ASSERT_EQ(run_program({"register"}).exit_code, 0);
    EXPECT_EQ(registry(), once);  // idempotent

    // A local server wins over an in-process one.
    const fs::path program = fs::canonical(TAMBERLO257_BINARY_DIR "/tamberlo257");
    // The lookup follows the same two steps and ignores the case of the class name. VersionInfo
    // then reads the version from the file that was found. A break in the chain, such as an
    // unknown class or an identifier without a server, gives an empty string and no error.
    EXPECT_EQ(info(u"DllPath", u"tamberlo257.address"), automation::from_utf8(program.string()));
    EXPECT_EQ(info(u"DllPath", u"TAMBERLO257.ADDRESS"), automation::from_utf8(program.string()));
    EXPECT_EQ(info(u"VersionInfo", u"tamberlo257.cMD5"), automation::ascii(TAMBERLO257_TEST_VERSION));
    EXPECT_EQ(info(u"DllPath", u"tamberlo257.NoSuchClass"), u"");
    EXPECT_EQ(info(u"VersionInfo", u"tamberlo257.NoSuchClass"), u"");
    EXPECT_EQ(info(u"DllPath", u"other.Thing"), u"");  // a class identifier without servers

    run = run_program({"register", "--unregister"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(registry(), foreign);
    EXPECT_EQ(info(u"DllPath", u"tamberlo257.address"), u"");
    // An unknown option is refused with exit code 2.
    EXPECT_EQ(run_program({"register", "--bogus"}).exit_code, 2);
}

TEST_F(Registration, InProcessServerAloneAndMissingOrMalformedRegistries) {
    EXPECT_EQ(info(u"DllPath", u"tamberlo257.address"), u"");  // no registry file at all
    fs::create_directories(registry_.parent_path());
    // The sections end in bare line feeds here, unlike the program's own output, and unreadable
    // lines follow them. The entries before those lines must still be found, and with no local
    // server registered the in-process one is the answer.
    std::ofstream(registry_, std::ios::binary)
        << "[x.Y\\CLSID]\n@={1}\n[CLSID\\{1}\\InprocServer32]\n@=" + shared::library_file().string() +
               "\n\x01\x02 garbage [ line\n[unclosed\n";
    EXPECT_EQ(info(u"DllPath", u"x.Y"), automation::from_utf8(shared::library_file().string()));
    EXPECT_EQ(info(u"VersionInfo", u"x.Y"), automation::ascii(TAMBERLO257_TEST_VERSION));
}

TEST(ClassIdentifiers, EveryCreatableClassHasItsOwn) {
    const auto& factory = automation::Factory::instance();
    std::set<std::u16string> seen;
    // The list is kept by hand, so a new creatable class is covered once its name is added here.
    for (const char16_t* cls : {u"address",
                                u"FormValidator",
                                u"MailMerge",
                                u"dedupe",
                                u"WordDoc",
                                u"Report",
                                u"ReportPageInstance",
                                u"ReportParameter",
                                u"ReportOriginalParameter",
                                u"ReportPageInstanceTpParam",
                                u"PostcodeLookup",
                                u"cMD5",
                                u"decrypt",
                                u"Encoder",
                                u"cccheck",
                                u"Helper",
                                u"OleDB",
                                u"InIPrefs",
                                u"dllInfo",
                                u"orderNumber",
                                u"RegEx",
                                u"Codes"}) {
        const std::u16string name = u"tamberlo257." + std::u16string(cls);
        ASSERT_TRUE(factory.has(name)) << automation::to_utf8(name);
        const std::u16string id = factory.class_id(name);
        // 38 characters are 32 hexadecimal digits, 4 hyphens and 2 braces.
        EXPECT_EQ(id.size(), 38u) << automation::to_utf8(name) << " has no class identifier";
        // The set refuses a value it already holds, so the second of two classes with one
        // identifier is the one reported. A shared identifier would let the registration of one
        // class overwrite that of the other.
        EXPECT_TRUE(seen.insert(id).second) << automation::to_utf8(name) << " shares its class identifier";
    }
}

TEST(file_version, ReadsTheRecordWithoutLoadingTheFile) {
    // The three files without a version record, one of which does not even exist, give an empty
    // string, so a caller cannot tell these cases apart by the result.
    EXPECT_EQ(utilities::file_version(TAMBERLO257_BINARY_DIR "/tamberlo257"),
              automation::ascii(TAMBERLO257_TEST_VERSION));
    EXPECT_EQ(utilities::file_version("/bin/sh"), u"");                            // an ELF file without one
    EXPECT_EQ(utilities::file_version(TAMBERLO257_SOURCE_DIR "/README.md"), u"");  // not an ELF file
    EXPECT_EQ(utilities::file_version("/no/such/file"), u"");
}
