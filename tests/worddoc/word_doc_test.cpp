// WordDoc on the demo database: the CPD statement's bookmarks and tables as both readers see them,
// the failures GenerateCPDDocument traps, and the late-bound interface.
#include "worddoc/word_doc.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include "automation/dispatch.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "docx/document.h"
#include "support/docx_files.h"
#include "support/late_bound.h"
#include "support/test_database.h"

namespace {

using automation::Variant;
using worddoc::WordDoc;

std::string utf8(const std::u16string& s) {
    return automation::to_utf8(s);
}

// Each column alias names a bookmark of the template. HomeAddress yields a location key, which
// WordDoc turns into address text, and the join takes the location marked as the main one.
const std::u16string kMemberQuery =
    u"SELECT i.label_name AS member_name, il.location_ref AS HomeAddress FROM individual i "
    u"JOIN individual_loc il ON il.individual_ref = i.individual_ref AND il.main_location = 'Y' "
    u"WHERE i.individual_ref = 1";

// Reduces a table to its cell texts, row by row, so that a whole table can be compared with one
// literal; bold and style are left out and are checked separately.
std::vector<std::vector<std::string>> texts(const docx::TableContent& table) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows) {
        rows.emplace_back();
        for (const auto& cell : row) rows.back().push_back(utf8(cell.text));
    }
    return rows;
}

// Holds a demo database, a temporary folder, a private copy of the template and a WordDoc
// connected to the database. Tests may therefore change rows and template freely. The members are
// destroyed in reverse order, so the WordDoc goes before the folder and the database it uses.
class WordDocTest : public ::testing::Test {
protected:
    WordDocTest() {
        doc_.DNSConnectionString = db_.connection_string();
        template_ = folder_ / "template.docx";
        std::filesystem::copy_file(test_support::site_template(), template_);
    }
    // Generates the statement of programme into out.docx.
    bool generate(int32_t programme, const Variant& protect = Variant::missing()) {
        doc_.IndProgrammeRef = programme;
        return doc_.GenerateCPDDocument(automation::from_utf8(template_.string()), out(), u"", protect);
    }
    std::u16string out() const { return automation::from_utf8((folder_ / "out.docx").string()); }
    // Opens the file afresh on each call, so the checks see what was written to disk and not what
    // doc_ still holds in memory.
    docx::Document saved() { return docx::Document::open(folder_ / "out.docx"); }

    // The template with a second entry named word/styles.xml.
    std::filesystem::path with_duplicate_entry() {
        // Python's zipfile permits a second entry of the same name and merely warns, and the
        // script silences that warning. The copy keeps the template's own entries and adds the
        // extra one last.
        const std::filesystem::path file = folder_ / "twice.docx";
        const std::string script =
            "import sys, zipfile, warnings\n"
            "warnings.simplefilter('ignore')\n"
            "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w')\n"
            "for i in src.infolist(): dst.writestr(i, src.read(i))\n"
            "dst.writestr('word/styles.xml', '<x/>')\n"
            "dst.close()\n";
        auto run = test_support::run_command("python3 -c " + test_support::shell_quote(script) + " " +
                                             test_support::shell_quote(template_.string()) + " " +
                                             test_support::shell_quote(file.string()));
        // A function that returns a value cannot use ASSERT, so a failed script is recorded here
        // and the caller goes on with the path.
        EXPECT_EQ(run.exit_code, 0) << run.out;
        return file;
    }

    test_support::TestDatabase db_{test_support::Seed::Demo};
    test_support::TempFolder folder_;
    std::filesystem::path template_;
    WordDoc doc_;
};

// Two periods of two courses each: header of period 1, its course table, header of period 2, its
// course table; a course with a learning object is named "object - course".
TEST_F(WordDocTest, WritesTheStatementOfAProgramme) {
    // Format 2 applies to the course tables, which come out as LightList below; the period headers
    // keep TableGrid whatever is chosen.
    doc_.LetWordTableFormat(2);
    doc_.AddSqlBookMark(kMemberQuery);
    ASSERT_TRUE(generate(1)) << utf8(doc_.ErrNo) << " " << utf8(doc_.ErrDesc);

    docx::Document back = saved();
    EXPECT_EQ(back.bookmark_text(u"member_name"), u"Mr J Smith");
    // Building number, building name and first address line share one line, joined by blanks; the
    // remaining parts each take a line of their own.
    EXPECT_EQ(back.bookmark_text(u"HomeAddress"),
              u"12 Rose Cottage High Street\nLeeds\nWest Yorkshire\nLS1 4AB\nUnited Kingdom");
    EXPECT_EQ(back.bookmark_text(u"programmeName"), u"Professional Development Scheme");
    EXPECT_EQ(back.bookmark_text(u"programmeStart"), u"01 Jan 2023");
    EXPECT_EQ(back.bookmark_text(u"programmeGrade"), u"Pass");

    using Rows = std::vector<std::vector<std::string>>;
    auto tables = back.tables();
    // The later checks index into the tables, so a wrong number has to end the test here.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(texts(tables[0]), (Rows{{"Period Name:", "Year 1"},
                                      {"Start:", "01 Jan 2023", "End:", "31 Dec 2023"},
                                      {"Value:", "20", "Grade:", "Pass"}}));
    EXPECT_EQ(texts(tables[1]),
              (Rows{{"Name", "Value", "Start", "End", "Description"},
                    {"Reading - Ethics", "5", "10 Feb 2023", "10 Feb 2023", "Code of conduct refresher"},
                    {"Accounting Standards", "15", "01 Jun 2023", "03 Jun 2023", "Revenue recognition"}}));
    EXPECT_EQ(texts(tables[2])[0], (std::vector<std::string>{"Period Name:", "Year 2"}));
    EXPECT_EQ(texts(tables[3]),
              (Rows{{"Name", "Value", "Start", "End", "Description"},
                    {"Seminar - Leadership", "12", "04 Mar 2024", "05 Mar 2024", "Leading small teams"},
                    {"Ethics", "8", "16 Sep 2024", "16 Sep 2024", "Conflicts of interest"}}));
    // Label cells bold, value cells not; header in the plain format, courses in the chosen one.
    for (auto [row, cell, bold] : {std::tuple{0, 0, true},
                                   {0, 1, false},
                                   {1, 0, true},
                                   {1, 1, false},
                                   {1, 2, true},
                                   {2, 2, true},
                                   {2, 3, false}})
        EXPECT_EQ(tables[2].rows[row][cell].bold, bold) << row << "," << cell;
    EXPECT_EQ(tables[0].style, "TableGrid");
    EXPECT_EQ(tables[1].style, "LightList");
    // The look flags switch on the style's heading row and leave the special formats for the last
    // row and the outer columns off.
    EXPECT_EQ(tables[1].look, "firstRow=1 lastRow=0 firstColumn=0 lastColumn=0");

    // A second reader that does not go through docx::Document guards against a mistake that
    // writing and reading might share. It gives each cell as a pair of text and bold flag, so the
    // last index 0 picks the text.
    auto independent = test_support::read_back_independently(folder_ / "out.docx");
    EXPECT_EQ(independent["bookmarks"]["member_name"], "Mr J Smith");
    ASSERT_EQ(independent["tables"].size(), 4u);
    EXPECT_EQ(independent["tables"][1]["rows"][1][0][0], "Reading - Ethics");
    EXPECT_EQ(independent["tables"][0]["rows"][1][2], (nlohmann::json{"End:", true}));
    EXPECT_EQ(independent["tables"][3]["rows"][2][4][0], "Conflicts of interest");
}

TEST_F(WordDocTest, ProgrammesWithoutCoursesOrWithoutAStatement) {
    // The new programme belongs to individual 2 and gets no periods or courses, so its statement
    // has no period header.
    db_.exec(
        u"INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, status) VALUES "
        u"(2, 2, 1, 0, 80)");
    ASSERT_TRUE(generate(2));
    auto tables = saved().tables();
    ASSERT_EQ(tables.size(), 1u);  // the course table with its heading row only
    EXPECT_EQ(texts(tables[0]),
              (std::vector<std::vector<std::string>>{{"Name", "Value", "Start", "End", "Description"}}));

    // Programme 0 is treated as having no statement: the call succeeds, the file is saved and the
    // programme's bookmarks stay empty.
    ASSERT_TRUE(generate(0));  // no statement; the document is still saved
    EXPECT_TRUE(saved().tables().empty());
    EXPECT_EQ(saved().bookmark_text(u"programmeName"), u"");
}

TEST_F(WordDocTest, ATemplateWithoutTheStatementBookmarkIsSavedAndGivesFalse) {
    docx::Document without = docx::Document::open(template_);
    // Taking out the start element is enough to make the name unknown, since that element carries
    // it.
    auto mark = without.package().xml("/word/document.xml").select_node("//w:bookmarkStart[@w:name='CPDStatement']");
    mark.node().parent().remove_child(mark.node());
    without.save(template_);
    // False with an empty ErrNo is a result of its own: the document was saved without a
    // statement. A caller that looks at the return value alone cannot tell this from a trapped
    // failure, which sets ErrNo and writes nothing.
    EXPECT_FALSE(generate(1));
    EXPECT_EQ(doc_.ErrNo, u"");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "out.docx"));
    EXPECT_TRUE(saved().tables().empty());
}

// The tables take the place of what the template's statement bookmark holds.
TEST_F(WordDocTest, TheStatementReplacesThePlaceholderOfItsBookmark) {
    docx::Document with_placeholder = docx::Document::open(template_);
    // The placeholder is put into the private copy of the template, and the assertion makes sure
    // it was really there before its absence is checked.
    ASSERT_TRUE(with_placeholder.set_bookmark_text(u"CPDStatement", u"[the statement goes here]"));
    with_placeholder.save(template_);
    ASSERT_TRUE(generate(1)) << utf8(doc_.ErrDesc);
    docx::Document back = saved();
    EXPECT_EQ(back.text().find(u"[the statement goes here]"), std::u16string::npos);
    EXPECT_EQ(back.tables().size(), 4u);
}

// A "|" in a value starts a cell and a line break a row, and the document stays sound; markup and
// control characters and a very long text are written safely.
TEST_F(WordDocTest, AwkwardDatabaseValuesKeepTheDocumentSound) {
    // The bar splits the name into "Law " and " Ethics", which gives this row six cells where the
    // others have five.
    db_.exec(u"UPDATE cpd_course SET description = 'Law | Ethics' WHERE course_ref = 2");
    // The carriage return and line feed count as one break, and the control character with code 1
    // is dropped. The text &amp; is meant literally and must come back as these five characters,
    // not as a single ampersand.
    db_.exec(
        u"UPDATE ind_cpd SET detail = 'first line' || char(13) || char(10) || 'second <b>&amp;</b>' || "
        u"char(1) WHERE ind_CPD_ref = 2");
    // A text far longer than its column, as a database that does not check widths may hold it; on
    // SQLite stored with the engine's own API past the schema's check. PostgreSQL holds varchar(200)
    // to its width, so there the text is as long as the column takes.
    const size_t long_text = test_support::on_postgresql() ? 200 : 100000;
    if (test_support::on_postgresql()) {
        db_.exec(u"UPDATE cpd_period SET description = '" + std::u16string(long_text, u'y') +
                 u"' WHERE period_ref = 2");
    } else {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db_.file().string().c_str(), &raw), SQLITE_OK);
        const std::string long_description =
            "PRAGMA ignore_check_constraints = ON; UPDATE cpd_period SET description = '" +
            std::string(long_text, 'y') + "' WHERE period_ref = 2";
        EXPECT_EQ(sqlite3_exec(raw, long_description.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(generate(1)) << utf8(doc_.ErrDesc);
    auto tables = saved().tables();
    ASSERT_EQ(tables.size(), 4u);
    auto course = texts(tables[1]);
    ASSERT_EQ(course.size(), 4u);  // heading, course 1, course 2 and the second line of its detail
    EXPECT_EQ(course[2],
              (std::vector<std::string>{"Law ", " Ethics", "15", "01 Jun 2023", "03 Jun 2023", "first line"}));
    // The text after the line break lands in the first cell of a new row, not under the
    // description it came from.
    EXPECT_EQ(course[3][0], "second <b>&amp;</b>");
    // The heading has five texts of its own and is filled up to six cells, the length of the row
    // that was split.
    EXPECT_EQ(course[0].size(), 6u);  // every row has as many cells as the longest
    EXPECT_EQ(tables[2].rows[0][1].text.size(), long_text);
    auto independent = test_support::read_back_independently(folder_ / "out.docx");
    EXPECT_EQ(independent["tables"][1]["rows"][3][0][0], "second <b>&amp;</b>");
}

// GenerateCPDDocument traps every failure: false, ErrNo and ErrDesc set, and nothing written at
// saveName (an earlier file there stays as it was).
TEST_F(WordDocTest, TrapsFailuresAndWritesNothing) {
    std::ofstream(folder_ / "not-a-document.docx") << "plain text";
    // One failure to provoke: arrange changes the WordDoc or the template path before the call,
    // and err_no is the number expected in ErrNo. A null err_no accepts any number, as for the bad
    // query, but ErrNo must still be set.
    struct Case {
        const char* what;
        std::function<void(WordDoc&, std::filesystem::path&)> arrange;
        const char16_t* err_no;
        Variant protect = Variant::missing();
    } cases[] = {
        {"missing template", [&](WordDoc&, std::filesystem::path& t) { t = folder_ / "none.docx"; }, u"53"},
        {"not a document", [&](WordDoc&, std::filesystem::path& t) { t = folder_ / "not-a-document.docx"; }, u"5"},
        {"two entries of one name", [&](WordDoc&, std::filesystem::path& t) { t = with_duplicate_entry(); }, u"5"},
        {"address key null",
         [&](WordDoc& d, std::filesystem::path&) { d.AddSqlBookMark(u"SELECT NULL AS HomeAddress"); }, u"94"},
        {"address key not a number",
         [&](WordDoc& d, std::filesystem::path&) { d.AddSqlBookMark(u"SELECT 'x' AS HomeAddress"); }, u"13"},
        {"bad query", [&](WordDoc& d, std::filesystem::path&) { d.AddSqlBookMark(u"SELECT nothing FROM nowhere"); },
         nullptr},
        {"unknown protection type", [](WordDoc&, std::filesystem::path&) {}, u"5", Variant(uint8_t{9})},
        // The class reads with its own connection string only, never the page's shared one.
        {"no connection string", [](WordDoc& d, std::filesystem::path&) { d.DNSConnectionString.clear(); }, nullptr},
        // Last: it changes the database.
        {"period key above 32767",
         [&](WordDoc&, std::filesystem::path&) {
             // Both tables get the new key, so the programme still finds its period and the
             // failure comes from the size of the key: 40000 does not fit a signed 16-bit number,
             // which gives error 6, overflow.
             db_.exec(u"UPDATE cpd_period SET period_ref = 40000 WHERE period_ref = 2");
             db_.exec(u"UPDATE ind_period SET period_ref = 40000 WHERE period_ref = 2");
         },
         u"6"},
    };
    for (auto& c : cases) {
        // Written anew for each case, so a case that wrongly replaced the file cannot affect the
        // next one.
        std::ofstream(folder_ / "out.docx") << "earlier file";
        // A fresh object for each case keeps stored bookmark queries, error texts and a cleared
        // connection string from reaching the next. The template path is a local copy for the same
        // reason.
        WordDoc doc;
        doc.DNSConnectionString = db_.connection_string();
        doc.IndProgrammeRef = 1;
        std::filesystem::path template_file = template_;
        c.arrange(doc, template_file);
        EXPECT_FALSE(doc.GenerateCPDDocument(automation::from_utf8(template_file.string()), out(), u"", c.protect))
            << c.what;
        if (c.err_no)
            EXPECT_EQ(doc.ErrNo, c.err_no) << c.what << ": " << utf8(doc.ErrDesc);
        else
            EXPECT_NE(doc.ErrNo, u"") << c.what;
        EXPECT_NE(doc.ErrDesc, u"") << c.what;
        // "Data Source" is part of the SQLite connection string, so finding it would mean that the
        // message gives away connection details.
        EXPECT_EQ(utf8(doc.ErrDesc).find("Data Source"), std::string::npos) << c.what;
        EXPECT_EQ(*base::read_file_contents(folder_ / "out.docx"), "earlier file") << c.what;
    }
}

// A save that fails is reported on the log as "Word Error: " with its number; the call gives false.
TEST_F(WordDocTest, AnUnwritableSaveNameIsReportedOnTheLog) {
    doc_.IndProgrammeRef = 1;
    testing::internal::CaptureStderr();
    // The folder named "missing" does not exist, so generating succeeds up to the save and the
    // failure arises there.
    bool result = doc_.GenerateCPDDocument(automation::from_utf8(template_.string()),
                                           automation::from_utf8((folder_ / "missing" / "out.docx").string()), u"",
                                           Variant::missing());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result);
    EXPECT_EQ(doc_.ErrNo, u"");  // trapped by ClearOptions, not a failure of the whole call
    // A search backwards limited to position 0 tests whether the log starts with this text. Error
    // 75 stands for a path that cannot be accessed.
    EXPECT_EQ(log.rfind("Word Error: 75: ", 0), 0u) << log;
    EXPECT_EQ(log.find("Data Source"), std::string::npos);
    auto entries = std::filesystem::directory_iterator(folder_.path());
    // A failed save must not leave a partly written or temporary file beside the template.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);  // the template alone
}

// What a template may expand to comes from the library's settings file.
TEST_F(WordDocTest, TemplateLimitsComeFromTheSettings) {
    const char* kept = std::getenv("TAMBERLO257_CONFIG");
    // The value is copied at once, because the pointer from getenv may no longer be valid after
    // setenv.
    const std::string previous = kept ? kept : "";
    const std::filesystem::path settings = folder_ / "settings.ini";
    ::setenv("TAMBERLO257_CONFIG", settings.c_str(), 1);
    struct Case {
        const char* line;
        const char* description;
    } cases[] = {
        {"WordDocMaxTemplateBytes=4096", "past the limit of 4096 bytes for the whole package"},
        {"WordDocMaxPartBytes=512", "past the limit of 512 bytes for one part"},
        {"WordDocMaxPartBytes=lots", "the setting WordDocMaxPartBytes must be a number of bytes, not 'lots'"},
    };
    // The settings file is replaced on each pass, so one limit applies at a time, and the new line
    // takes effect only if the settings are read again for each call. A value that is not a number
    // is reported as an error instead of falling back to a default.
    for (const auto& c : cases) {
        std::ofstream(settings) << c.line << "\n";
        // These checks use EXPECT on purpose of the restore below: an ASSERT would leave the test
        // early and the changed variable would reach later tests.
        EXPECT_FALSE(generate(1)) << c.line;
        EXPECT_EQ(doc_.ErrNo, u"5") << c.line;
        EXPECT_NE(utf8(doc_.ErrDesc).find(c.description), std::string::npos) << c.line << ": " << utf8(doc_.ErrDesc);
    }
    // The same template passes under a generous limit, which shows that the limits caused the
    // earlier failures.
    std::ofstream(settings) << "WordDocMaxTemplateBytes=100000000\n";
    EXPECT_TRUE(generate(1));
    if (kept)
        ::setenv("TAMBERLO257_CONFIG", previous.c_str(), 1);
    else
        ::unsetenv("TAMBERLO257_CONFIG");
}

TEST_F(WordDocTest, ProtectsTheSavedDocument) {
    // Type 3 corresponds to read-only protection; type 9 is among the refused ones in the failure
    // cases above.
    ASSERT_TRUE(generate(1, Variant(uint8_t{3})));
    EXPECT_EQ(saved().protection(), docx::Protection::ReadOnly);
    EXPECT_EQ(test_support::read_back_independently(folder_ / "out.docx")["protection"], "readOnly");
}

TEST_F(WordDocTest, LowerLevelMethodsOneByOne) {
    // SetOptions has to open a template before a bookmark can be filled, and ClearOptions saves
    // the result. Called too early, AddBookmarkField raises an error instead of returning false.
    EXPECT_EQ(test_support::error_number_of([&] { doc_.AddBookmarkField(u"member_name", u"x"); }),
              automation::err::ObjectNotSet);
    ASSERT_TRUE(doc_.SetOptions(automation::from_utf8(template_.string())));
    EXPECT_TRUE(doc_.AddBookmarkField(u"member_name", u"Ms Jones"));
    // An unknown bookmark gives false and leaves the open document usable: the save after it still
    // holds the earlier text.
    EXPECT_FALSE(doc_.AddBookmarkField(u"no_such_mark", u"x"));
    ASSERT_TRUE(doc_.ClearOptions(out(), Variant::missing()));
    EXPECT_EQ(saved().bookmark_text(u"member_name"), u"Ms Jones");
}

// The address parts are SQL literals, quotes included, because they are pasted into the INSERT;
// this is how a row can say NULL as well as ''. The delimiter and the expected text are plain
// strings.
struct ReturnAddressCase {
    const char* what;
    const char16_t* number;
    const char16_t* name;
    const char16_t* line1;
    const char16_t* town;
    const char16_t* postcode;
    std::u16string delimiter;
    std::u16string expected;
};

TEST_F(WordDocTest, ReturnAddress) {
    // Null, empty and blank parts vanish together with their delimiter. Number, name and first
    // line are joined by blanks whatever the delimiter is, so an empty one gives "1 Mill
    // LaneYork". Leading blanks are cut, as in "  Mill Lane", but the blank after "York " stays.
    const ReturnAddressCase cases[] = {
        {"all parts", u"'12'", u"'Rose Cottage'", u"'High Street'", u"'Leeds'", u"'LS1 4AB'", u", ",
         u"12 Rose Cottage High Street, Leeds, LS1 4AB"},
        {"no number or name", u"NULL", u"''", u"'High Street'", u"'Leeds'", u"NULL", u", ", u"High Street, Leeds"},
        {"only a name", u"NULL", u"'Rose Cottage'", u"NULL", u"NULL", u"NULL", u", ", u"Rose Cottage"},
        {"all empty or null", u"''", u"NULL", u"'  '", u"NULL", u"''", u", ", u""},
        {"empty delimiter", u"'1'", u"NULL", u"'Mill Lane'", u"'York'", u"NULL", u"", u"1 Mill LaneYork"},
        {"line breaks", u"NULL", u"NULL", u"'  Mill Lane'", u"'York '", u"'YO1'", u"\r\n",
         u"Mill Lane\r\nYork \r\nYO1"},
    };
    for (const auto& c : cases) {
        // Location 99 is removed first because each case inserts it again under the same key.
        db_.exec(u"DELETE FROM location WHERE location_ref = 99");
        db_.exec(std::u16string(u"INSERT INTO location (location_ref, building_number, building_name, address1, town, "
                                u"postcode) VALUES (99, ") +
                 c.number + u", " + c.name + u", " + c.line1 + u", " + c.town + u", " + c.postcode + u")");
        EXPECT_EQ(doc_.ReturnAddress(99, c.delimiter, u""), Variant(c.expected)) << c.what;
    }
    EXPECT_EQ(doc_.ReturnAddress(12345, u", ", u""), Variant(u""));  // no such location
    WordDoc fresh;
    // Without a connection string of its own or one in the call, the method raises an error to its
    // caller. Given one, it works and keeps the string in the property for later calls.
    EXPECT_NE(test_support::error_number_of([&] { fresh.ReturnAddress(1, u", ", u""); }), 0);
    // The first 15 characters are exactly "12 Rose Cottage", enough to show that the right
    // location was read.
    EXPECT_EQ(fresh.ReturnAddress(1, u", ", db_.connection_string()).as_string().substr(0, 15), u"12 Rose Cottage");
    EXPECT_EQ(fresh.DNSConnectionString, db_.connection_string());
}

// As a page calls it: by name, positionally, optional arguments left out.
TEST_F(WordDocTest, LateBoundInterface) {
    auto object = automation::Factory::instance().create(u"tamberlo257.WordDoc");
    // The arguments are taken by value, which gives Invoke a vector of its own to work on and lets
    // the calls below pass plain lists.
    auto call = [&](std::u16string_view member, std::vector<Variant> args,
                    automation::CallKind kind = automation::CallKind::Method) {
        return object->Invoke(member, kind, args);
    };
    EXPECT_EQ(call(u"DNSConnectionString", {}, automation::CallKind::PropertyGet), Variant(u""));
    // A negative table format is accepted without an error and stored as 0.
    call(u"WordTableFormat", {Variant(int16_t{-3})}, automation::CallKind::PropertyPut);
    EXPECT_EQ(call(u"WordTableFormat", {}, automation::CallKind::PropertyGet), Variant(int16_t{0}));
    // Eleven queries fit and the twelfth is refused. The refused one must not spoil those already
    // stored, since the document is generated from them below.
    for (int i = 1; i <= 11; ++i) call(u"AddSqlBookMark", {Variant(kMemberQuery)});
    EXPECT_EQ(test_support::error_number_of([&] { call(u"AddSqlBookMark", {Variant(kMemberQuery)}); }),
              automation::err::SubscriptOutOfRange);
    call(u"IndProgrammeRef", {Variant(int32_t{1})}, automation::CallKind::PropertyPut);
    // The connection string arrives as the third argument here, because the property was still
    // empty, and the protection argument is left out.
    Variant result = call(u"GenerateCPDDocument", {Variant(automation::from_utf8(template_.string())), Variant(out()),
                                                   Variant(db_.connection_string())});
    EXPECT_EQ(result, Variant(true));
    EXPECT_EQ(call(u"ErrNo", {}, automation::CallKind::PropertyGet), Variant(u""));
    EXPECT_EQ(saved().bookmark_text(u"member_name"), u"Mr J Smith");  // the eleven stored queries ran
    // The call gives no connection string and works because GenerateCPDDocument kept the one it
    // was given.
    EXPECT_EQ(call(u"ReturnAddress", {Variant(int32_t{4}), Variant(u", ")}),
              Variant(u"1 Charity Lane, York, North Yorkshire, YO1 7HH, United Kingdom"));
}

}  // namespace
