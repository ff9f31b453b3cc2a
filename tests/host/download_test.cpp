// Pages that send a file: Response.TransmitFile puts its bytes after the text, and
// Server.ConnectionString hands a component the host's connection string.
#include <gtest/gtest.h>

#include <fstream>

#include "host/page_runner.h"
#include "shared/module_state.h"
#include "support/docx_files.h"

namespace {

TEST(PageDownload, TransmitFileSendsTheBytesAfterTheText) {
    test_support::TempFolder folder;
    // The length is given because the zero byte inside would otherwise end the text early; 14 is
    // the 13 characters written plus the literal's closing zero.
    const std::string bytes("PK\x03\x04\0\xff binary", 14);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the page reads it.
    std::ofstream(folder / "file.bin", std::ios::binary) << bytes;
    std::string page =
        "<% Response.ContentType = 'application/octet-stream'; "
        "Response.AddHeader('Content-Disposition', 'attachment; filename=\"f.bin\"'); %>head:"
        "<% Response.TransmitFile('" +
        (folder / "file.bin").string() + "'); Response.End(); %>tail";
    host::PageResult result = host::run_page_text(page, folder.path(), "download.page", {});
    ASSERT_FALSE(result.failure);
    // The word tail is missing because Response.End stops the page, and the zero and 0xff bytes
    // arrive unaltered after the text.
    EXPECT_EQ(result.body, "head:" + bytes);
    EXPECT_EQ(result.content_type, "application/octet-stream");
    ASSERT_EQ(result.headers.size(), 1u);
    EXPECT_EQ(result.headers[0].second, "attachment; filename=\"f.bin\"");

    // Clear drops the file too; a file that cannot be read is error 53 naming it.
    result = host::run_page_text(
        "<% Response.TransmitFile('" + (folder / "file.bin").string() + "'); Response.Clear(); %>text", folder.path(),
        "download.page", {});
    EXPECT_EQ(result.body, "text");
    result = host::run_page_text("<% Response.TransmitFile('" + (folder / "none.bin").string() + "'); %>",
                                 folder.path(), "download.page", {});
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->number, 53);
    // The body carries the error text, so the missing file's name can be looked for there.
    EXPECT_NE(result.body.find("none.bin"), std::string::npos);
}

TEST(PageDownload, ServerConnectionStringIsTheHosts) {
    std::u16string saved = shared::GetConnectionString();
    shared::SetSharedConnectionString(u"Provider=SQLite;Data Source=site.db");
    host::PageResult result = host::run_page_text("<%= Server.ConnectionString %>", ".", "cs.page", {});
    // The string is shared by the whole process, so the earlier one is put back before the check,
    // whatever its result.
    shared::SetSharedConnectionString(saved);
    EXPECT_EQ(result.body, "Provider=SQLite;Data Source=site.db");
}

}  // namespace
