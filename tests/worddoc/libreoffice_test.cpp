// A real word processor opens the statement: LibreOffice converts it to PDF, whose text holds the
// periods and their course rows in order. One document per test run (the conversion is slow).
#include <gtest/gtest.h>

#include "automation/strings.h"
#include "base/file_contents.h"
#include "support/docx_files.h"
#include "support/test_database.h"
#include "worddoc/word_doc.h"

namespace {

using test_support::run_command;
using test_support::shell_quote;

TEST(LibreOfficeTest, OpensTheStatementWithPeriodsAndCoursesInOrder) {
    // A missing soffice skips the test, but once it is present a missing pdftotext is a failure,
    // so a half-equipped machine does not pass unnoticed.
    if (run_command("command -v soffice").exit_code != 0)
        GTEST_SKIP() << "soffice is not installed (Debian package libreoffice-writer-nogui); "
                        "the statement was not opened by a word processor";
    ASSERT_EQ(run_command("command -v pdftotext").exit_code, 0) << "pdftotext (poppler-utils) is missing";

    test_support::TestDatabase db{test_support::Seed::Demo};
    test_support::TempFolder folder;
    worddoc::WordDoc doc;
    doc.DNSConnectionString = db.connection_string();
    doc.IndProgrammeRef = 1;
    doc.LetWordTableFormat(1);
    // The column names are the names of the bookmarks to fill. HomeAddress is special: its value 1
    // is the key of a location, and the document receives the address text of that location.
    doc.AddSqlBookMark(u"SELECT label_name AS member_name, 1 AS HomeAddress FROM individual WHERE individual_ref = 1");
    auto statement = folder / "statement.docx";
    // Protection type 3 makes the document read-only, so the conversion also shows that a
    // protected statement can still be opened.
    ASSERT_TRUE(doc.GenerateCPDDocument(automation::from_utf8(test_support::site_template().string()),
                                        automation::from_utf8(statement.string()), u"",
                                        automation::Variant(uint8_t{3})))
        << automation::to_utf8(doc.ErrDesc);

    // A profile of its own, so that parallel runs and a running instance do not meet.
    auto convert = run_command("soffice -env:UserInstallation=file://" + (folder / "profile").string() +
                               " --headless --norestore --convert-to pdf --outdir " +
                               shell_quote(folder.path().string()) + " " + shell_quote(statement.string()));
    // The converted file itself is the proof of success; the output of soffice is shown when it is
    // absent.
    ASSERT_TRUE(std::filesystem::exists(folder / "statement.pdf")) << convert.out;
    // With -raw the text comes in the order of the page content instead of a rebuilt layout, which
    // keeps the cells of a row next to each other. The final "-" sends it to standard output.
    auto text = run_command("pdftotext -raw " + shell_quote((folder / "statement.pdf").string()) + " -");
    ASSERT_EQ(text.exit_code, 0) << text.out;
    // Cells wrap onto several lines: compare the words with single blanks between them.
    std::string words;
    // A run of blanks and line breaks becomes one blank, and leading ones are dropped, so "Rose"
    // and "Cottage" on separate lines still match "Rose Cottage".
    for (char c : text.out) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }

    // A course row reads as name, value, start, end and description: "Ethics 8 16 Sep 2024" is the
    // course Ethics with value 8, starting on 16 September.
    const char* in_order[] = {"Mr J Smith",
                              "12 Rose Cottage High Street",
                              "LS1 4AB",
                              "Professional Development Scheme",
                              "Period Name: Year 1",
                              "Start: 01 Jan 2023 End: 31 Dec 2023",
                              "Name Value Start End Description",
                              "Reading - Ethics 5 10 Feb 2023 10 Feb 2023 Code of conduct refresher",
                              "Accounting Standards 15 01 Jun 2023 03 Jun 2023 Revenue recognition",
                              "Period Name: Year 2",
                              "Value: 20 Grade: Merit",
                              "Seminar - Leadership 12 04 Mar 2024 05 Mar 2024 Leading small teams",
                              "Ethics 8 16 Sep 2024 16 Sep 2024 Conflicts of interest"};
    size_t at = 0;
    // Each search starts where the last match ended, so a text that occurs too early does not
    // count. The first miss stops the test, because the position for the remaining texts would
    // mean nothing.
    for (const char* expected : in_order) {
        size_t found = words.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "'" << expected << "' not found after position " << at << " in:\n"
                                            << words;
        at = found + std::string_view(expected).size();
    }
}

}  // namespace
