// The document engine on real files: bookmarks filled across runs, paragraphs and content
// controls, text converted to tables, table formats, protection, package soundness and the
// atomic save. Saved files are read back by the engine and independently with Python.
#include "docx/document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "automation/error.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "docx/runs.h"
#include "support/docx_files.h"
#include "support/late_bound.h"

namespace {

using docx::Document;
using test_support::error_number_of;
using test_support::read_back_independently;

std::string utf8(const std::u16string& s) {
    return automation::to_utf8(s);
}

class DocumentTest : public ::testing::Test {
protected:
    Document plain() { return Document::open(test_support::site_template()); }
    Document controls() { return Document::open(test_support::make_template(folder_ / "controls.dotx", "controls")); }
    // Saves, then opens the saved file again.
    Document round_trip(Document& doc, const std::string& name = "out.docx") {
        doc.save(folder_ / name);
        return Document::open(folder_ / name);
    }
    test_support::TempFolder folder_;
};

TEST_F(DocumentTest, ListsTheTemplatesBookmarks) {
    auto names = plain().bookmark_names();
    for (auto name : {u"member_name", u"HomeAddress", u"CPDStatement", u"programmeName"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << utf8(name);
}

// Values as they are written and as they read back: line breaks become w:br, characters XML cannot
// carry are left out, markup characters stay text.
TEST_F(DocumentTest, BookmarkValuesReadBackByBothReaders) {
    struct Case {
        const char16_t* bookmark;
        std::u16string value, expected;
    } cases[] = {
        {u"member_name", u"Mr J Smith", u"Mr J Smith"},  // the template's placeholder spans two runs
        {u"HomeAddress", u"12 High Street\r\nLeeds\nLS1 4AB", u"12 High Street\nLeeds\nLS1 4AB"},  // two paragraphs
        {u"programmeName", u"<Ethics> & \"Law\" 'UK' ]]>", u"<Ethics> & \"Law\" 'UK' ]]>"},
        {u"programmeUnit",
         std::u16string(u"a\x01"
                        u"b\x0B"
                        u"c\x1F") +
             u"d\xFFFE" + u"e\xD800",
         u"ab\ncde"},
        {u"programmeGrade", u"  two  blanks  ", u"  two  blanks  "},
        {u"programmeValue", std::u16string(100000, u'x'), std::u16string(100000, u'x')},
    };
    Document doc = plain();
    for (const auto& c : cases) ASSERT_TRUE(doc.set_bookmark_text(c.bookmark, c.value)) << utf8(c.bookmark);
    Document back = round_trip(doc);
    auto independent = read_back_independently(folder_ / "out.docx");
    for (const auto& c : cases) {
        EXPECT_EQ(back.bookmark_text(c.bookmark), c.expected) << utf8(c.bookmark);
        EXPECT_EQ(independent["bookmarks"][utf8(c.bookmark)], utf8(c.expected)) << utf8(c.bookmark);
    }
    // The placeholder text of the address's second paragraph went with the rest of the old content.
    EXPECT_EQ(back.text().find(u"[town and postcode]"), std::u16string::npos);
}

// Bookmarks of the headers and footers are listed and filled like those of the body; a footer may
// write its elements under a prefix of its own.
TEST_F(DocumentTest, BookmarksInHeadersAndFootersAreFilled) {
    const std::filesystem::path file = folder_ / "header.docx";
    const std::string script =
        "import sys, zipfile\n"
        "W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'\n"
        "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
        "T = 'application/vnd.openxmlformats-officedocument.wordprocessingml.'\n"
        "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w')\n"
        "for i in src.infolist():\n"
        "    data = src.read(i).decode('utf-8')\n"
        "    if i.filename == 'word/_rels/document.xml.rels':\n"
        "        data = data.replace('</Relationships>', '<Relationship Id=\"h1\" Type=\"' + R + 'header\" "
        "Target=\"header1.xml\"/><Relationship Id=\"f1\" Type=\"' + R + 'footer\" "
        "Target=\"footer1.xml\"/></Relationships>')\n"
        "    if i.filename == '[Content_Types].xml':\n"
        "        data = data.replace('</Types>', '<Override PartName=\"/word/header1.xml\" ContentType=\"' + T + "
        "'header+xml\"/><Override PartName=\"/word/footer1.xml\" ContentType=\"' + T + 'footer+xml\"/></Types>')\n"
        "    dst.writestr(i, data)\n"
        "dst.writestr('word/header1.xml', '<w:hdr xmlns:w=\"' + W + '\"><w:p><w:r><w:t>Ref: </w:t></w:r>"
        "<w:bookmarkStart w:id=\"90\" w:name=\"member_ref\"/><w:r><w:rPr><w:b/></w:rPr><w:t>[ref]</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"90\"/></w:p></w:hdr>')\n"
        "dst.writestr('word/footer1.xml', '<f:ftr xmlns:f=\"' + W + '\"><f:p><f:bookmarkStart f:id=\"91\" "
        "f:name=\"printed_on\"/><f:bookmarkEnd f:id=\"91\"/></f:p></f:ftr>')\n"
        "dst.close()\n";
    auto run = test_support::run_command("python3 -c " + test_support::shell_quote(script) + " " +
                                         test_support::shell_quote(test_support::site_template().string()) + " " +
                                         test_support::shell_quote(file.string()));
    ASSERT_EQ(run.exit_code, 0) << run.out;

    Document doc = Document::open(file);
    auto names = doc.bookmark_names();
    EXPECT_EQ(names.back(), u"printed_on");
    EXPECT_NE(std::find(names.begin(), names.end(), u"member_ref"), names.end());
    ASSERT_TRUE(doc.set_bookmark_text(u"MEMBER_REF", u"M-10442 & Co"));
    ASSERT_TRUE(doc.set_bookmark_text(u"printed_on", u"5 March 2004"));
    ASSERT_TRUE(doc.set_bookmark_text(u"member_name", u"Mr J Smith"));
    Document back = round_trip(doc);
    EXPECT_EQ(back.bookmark_text(u"member_ref"), u"M-10442 & Co");
    EXPECT_EQ(back.bookmark_text(u"printed_on"), u"5 March 2004");
    EXPECT_EQ(back.bookmark_text(u"member_name"), u"Mr J Smith");
    read_back_independently(folder_ / "out.docx");  // still a sound package
    // A header's bookmark is no place for the statement's tables.
    EXPECT_EQ(error_number_of([&] { back.insertion_at_bookmark(u"member_ref"); }), automation::err::InvalidCall);
}

TEST_F(DocumentTest, FillingABookmarkAgainReplacesTheFirstValue) {
    Document doc = plain();
    doc.set_bookmark_text(u"member_name", u"First\nvalue");
    doc.set_bookmark_text(u"member_name", u"Second");
    EXPECT_EQ(round_trip(doc).bookmark_text(u"member_name"), u"Second");
}

TEST_F(DocumentTest, AMissingBookmarkChangesNothing) {
    Document doc = plain();
    std::u16string before = doc.text();
    EXPECT_FALSE(doc.set_bookmark_text(u"no_such_mark", u"value"));
    EXPECT_FALSE(doc.bookmark_text(u"no_such_mark").has_value());
    EXPECT_EQ(doc.text(), before);
    EXPECT_EQ(error_number_of([&] { doc.insertion_at_bookmark(u"no_such_mark"); }), automation::err::InvalidCall);
}

// A template written by another editor: another namespace prefix, bookmarks inside content
// controls (one showing its placeholder), the statement bookmark in a table cell, no styles or
// settings parts, and a template's content type.
TEST_F(DocumentTest, WorksOnATemplateWithContentControls) {
    Document doc = controls();
    ASSERT_TRUE(doc.set_bookmark_text(u"member_name", u"Ms Z \u00C5kesson"));
    ASSERT_TRUE(doc.set_bookmark_text(u"HomeAddress", u"20 Rue de Rivoli\r\nParis"));
    ASSERT_TRUE(doc.set_bookmark_text(u"programmeName", u"Scheme"));  // around two whole paragraphs
    auto at = doc.insertion_at_bookmark(u"CPDStatement");
    at.new_paragraph();
    at.insert_table(u"Name|Value\r\nEthics|5\r\n").apply_format(3, docx::TableLook{});
    doc.protect(static_cast<int>(docx::Protection::ReadOnly));
    Document back = round_trip(doc);

    EXPECT_EQ(back.bookmark_text(u"member_name"), u"Ms Z \u00C5kesson");
    EXPECT_EQ(back.bookmark_text(u"HomeAddress"), u"20 Rue de Rivoli\nParis");
    EXPECT_EQ(back.bookmark_text(u"programmeName"), u"Scheme");
    EXPECT_EQ(back.text().find(u"[more]"), std::u16string::npos);
    auto tables = back.tables();
    ASSERT_EQ(tables.size(), 2u);  // the template's own table, and the new one inside its cell
    EXPECT_EQ(tables[1].rows.size(), 2u);
    EXPECT_EQ(tables[1].style, "LightGrid");
    EXPECT_EQ(back.protection(), docx::Protection::ReadOnly);

    auto independent = read_back_independently(folder_ / "out.docx");
    EXPECT_EQ(independent["content_type"],
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    EXPECT_EQ(independent["protection"], "readOnly");
    EXPECT_EQ(independent["bookmarks"]["member_name"], "Ms Z \u00C5kesson");
    EXPECT_EQ(independent["bookmarks"]["programmeName"], "Scheme");
    // The value no longer shows as the control's placeholder, in its placeholder style.
    std::string xml = automation::to_utf8(back.text());
    auto document_xml = back.package().xml("/word/document.xml").document_element();
    EXPECT_FALSE(
        document_xml.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "ns0:showingPlcHdr"; }));
    EXPECT_EQ(xml.find("Click here"), std::string::npos);
    // The plain-text control of the address allows the lines of its value; the member's keeps one line.
    auto plain_text = [&](const char* tag) {
        return document_xml
            .select_node(
                (std::string("//ns0:sdt[ns0:sdtPr/ns0:tag/@ns0:val='") + tag + "']/ns0:sdtPr/ns0:text").c_str())
            .node();
    };
    EXPECT_STREQ(plain_text("address").attribute("ns0:multiLine").value(), "1");
    EXPECT_FALSE(plain_text("member").attribute("ns0:multiLine"));
    // A table in a cell is followed by a paragraph, as a cell must end with one.
    auto inner = document_xml.select_node("//ns0:tc/ns0:tbl").node();
    ASSERT_TRUE(inner);
    EXPECT_STREQ(inner.next_sibling().name(), "ns0:p");
}

// Blocks written at a bookmark with text after it in its paragraph go between the two halves.
TEST_F(DocumentTest, BlocksAtABookmarkInsideAParagraphSplitIt) {
    Document doc = plain();
    auto end = doc.package().xml("/word/document.xml").select_node("//w:bookmarkEnd[@w:id='0']").node();
    auto after = end.parent().insert_child_after("w:r", end);
    after.append_child("w:t").text().set(" (member)");
    auto at = doc.insertion_at_bookmark(u"member_name");
    at.new_paragraph();
    at.insert_table(u"a|b");
    Document back = round_trip(doc);
    auto body = back.package().xml("/word/document.xml").select_node("//w:body").node();
    std::vector<std::string> blocks;
    for (auto block : body.children())
        if (std::string_view(block.name()) != "w:sectPr") blocks.push_back(utf8(docx::text_of(back.wml(), block)));
    ASSERT_GE(blocks.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(blocks.begin() + 1, blocks.begin() + 5),
              (std::vector<std::string>{"Member: [member name]", "", "a\nb", " (member)"}));
    EXPECT_EQ(back.bookmark_text(u"member_name"), u"[member name]");
}

// Text to table: a line break starts a row (a final one adds none), "|" a cell; rows get as many
// cells as the longest; blocks written directly below a table join it with their own cell counts.
TEST_F(DocumentTest, ConvertsTextToTablesAsTheWordProcessorDoes) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        std::vector<std::u16string> blocks;
        Rows expected;
    } cases[] = {
        {{u"a|b\r\nc|d\r\n"}, {{"a", "b"}, {"c", "d"}}},
        {{u"a|b\r\nc"}, {{"a", "b"}, {"c", ""}}},
        {{u"a|b|c\nd"}, {{"a", "b", "c"}, {"d", "", ""}}},
        {{u"Name|Value\r\n"}, {{"Name", "Value"}}},
        {{u""}, {{""}}},
        {{u"Period Name:|Year 1", u"Start:|1|End:|2", u"Value:|3|Grade:|Pass"},
         {{"Period Name:", "Year 1"}, {"Start:", "1", "End:", "2"}, {"Value:", "3", "Grade:", "Pass"}}},
    };
    for (const auto& c : cases) {
        Document doc = plain();
        auto at = doc.insertion_at_bookmark(u"CPDStatement");
        at.new_paragraph();
        for (const auto& block : c.blocks) at.insert_table(block).fit_to_contents();
        Document back = round_trip(doc);
        auto tables = back.tables();
        ASSERT_EQ(tables.size(), 1u) << utf8(c.blocks[0]);
        Rows rows;
        for (const auto& row : tables[0].rows) {
            rows.emplace_back();
            for (const auto& cell : row) rows.back().push_back(utf8(cell.text));
        }
        EXPECT_EQ(rows, c.expected) << utf8(c.blocks[0]);
        // Every row fills the grid: shorter rows span the rest with their last cell.
        auto table = back.package().xml("/word/document.xml").document_element().select_node("//w:tbl").node();
        size_t grid = 0;
        for (auto col : table.child("w:tblGrid").children("w:gridCol")) grid += 1, (void)col;
        for (auto row : table.children("w:tr")) {
            size_t spanned = 0;
            for (auto cell : row.children("w:tc"))
                spanned += cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_uint(1);
            EXPECT_EQ(spanned, grid) << utf8(c.blocks[0]);
            // A row is kept whole: a page break comes before it or after it, never inside.
            EXPECT_TRUE(row.first_child() == row.child("w:trPr") && row.child("w:trPr").child("w:cantSplit"))
                << utf8(c.blocks[0]);
        }
    }
}

TEST_F(DocumentTest, TableFormatsBecomeStylesWithTheirApplyFlags) {
    Document doc = plain();
    auto at = doc.insertion_at_bookmark(u"CPDStatement");
    for (int format = 0; format < 5; ++format) {
        at.new_paragraph();
        at.insert_table(u"Name|Value\r\nEthics|5").apply_format(format, docx::TableLook{});
        at.new_paragraph();
        at.insert_table(u"again").apply_format(format, docx::TableLook{});  // the style is added once
    }
    Document back = round_trip(doc);
    const char* ids[] = {"TableGrid", "LightShading", "LightList", "LightGrid", "MediumShading1"};
    auto tables = back.tables();
    ASSERT_EQ(tables.size(), 10u);
    auto styles = back.package().xml("/word/styles.xml").document_element();
    for (int format = 0; format < 5; ++format) {
        EXPECT_EQ(tables[2 * format].style, ids[format]);
        EXPECT_EQ(tables[2 * format].look, "firstRow=1 lastRow=0 firstColumn=0 lastColumn=0");
        EXPECT_EQ(styles.select_nodes((std::string("w:style[@w:styleId='") + ids[format] + "']").c_str()).size(), 1u);
    }
    auto independent = read_back_independently(folder_ / "out.docx");
    EXPECT_EQ(independent["tables"][1]["look"]["firstRow"], "1");
    EXPECT_EQ(independent["tables"][1]["look"]["lastColumn"], "0");
    for (int bad : {-1, 5, 99})
        EXPECT_EQ(error_number_of([&] { at.insert_table(u"x").apply_format(bad, docx::TableLook{}); }),
                  automation::err::InvalidCall)
            << bad;
}

TEST_F(DocumentTest, BoldCellsAndTheirBounds) {
    Document doc = plain();
    auto at = doc.insertion_at_bookmark(u"CPDStatement");
    auto table = at.insert_table(u"Label:|value");
    table.set_bold(1, 1);
    EXPECT_EQ(error_number_of([&] { table.set_bold(1, 3); }), automation::err::SubscriptOutOfRange);
    EXPECT_EQ(error_number_of([&] { table.set_bold(2, 1); }), automation::err::SubscriptOutOfRange);
    auto row = round_trip(doc).tables()[0].rows[0];
    EXPECT_TRUE(row[0].bold);
    EXPECT_FALSE(row[1].bold);
}

TEST_F(DocumentTest, ProtectionTypesReadBack) {
    struct Case {
        int type;
        docx::Protection expected;
        const char* edit;  // as the independent reader sees it; nullptr for none
    } cases[] = {
        {-1, docx::Protection::None, nullptr},       {0, docx::Protection::Revisions, "trackedChanges"},
        {1, docx::Protection::Comments, "comments"}, {2, docx::Protection::FormFields, "forms"},
        {3, docx::Protection::ReadOnly, "readOnly"},
    };
    for (const auto& c : cases) {
        Document doc = plain();
        doc.protect(3);
        doc.protect(c.type);  // replaces the earlier protection
        Document back = round_trip(doc);
        EXPECT_EQ(back.protection(), c.expected) << c.type;
        auto independent = read_back_independently(folder_ / "out.docx");
        if (c.edit)
            EXPECT_EQ(independent["protection"], c.edit) << c.type;
        else
            EXPECT_TRUE(independent["protection"].is_null()) << c.type;
    }
    Document doc = plain();
    EXPECT_EQ(error_number_of([&] { doc.protect(4); }), automation::err::InvalidCall);
}

TEST_F(DocumentTest, RefusesFilesThatAreNotDocuments) {
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    };
    // Zip packages without a main part, and with one that is not well-formed.
    auto zipped = [&](const std::string& name, const std::string& document_xml) {
        std::string script =
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
            "z.writestr('[Content_Types].xml', '<Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
            "z.writestr('_rels/.rels', '<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"r1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>')\n"
            "if sys.argv[2]: z.writestr('word/document.xml', sys.argv[2])\n";
        auto run = test_support::run_command("python3 -c " + test_support::shell_quote(script) + " " +
                                             test_support::shell_quote((folder_ / name).string()) + " " +
                                             test_support::shell_quote(document_xml));
        EXPECT_EQ(run.exit_code, 0) << run.out;
        return folder_ / name;
    };
    struct Case {
        std::filesystem::path file;
        int number;
    } cases[] = {
        {folder_ / "missing.docx", automation::err::FileNotFound},
        {write("text.docx", "just some text"), automation::err::InvalidCall},
        {write("empty.docx", ""), automation::err::InvalidCall},
        {folder_.path(), automation::err::FileNotFound},  // a folder
        {zipped("no-main.docx", ""), automation::err::InvalidCall},
        {zipped("broken.docx", "<w:document xmlns:w='x'><w:body>"), automation::err::InvalidCall},
        {zipped("no-body.docx", "<w:document xmlns:w='x'/>"), automation::err::InvalidCall},
    };
    for (const auto& c : cases) EXPECT_EQ(error_number_of([&] { Document::open(c.file); }), c.number) << c.file;
}

// A template is read entry by entry, each counted as it expands: the sizes its zip directory claims
// are not trusted, and past the limits, with two entries of one name or an entry name that is no
// part name, it is refused with error 5 naming why.
TEST_F(DocumentTest, HostileTemplatesAreRefusedBeforeTheyExpand) {
    // The site's template with extra entries written by Python's zipfile; sizes in KiB of zeros.
    auto with_entries = [&](const std::string& name, const std::string& entries, const std::string& patch = "") {
        std::string script =
            "import sys, zipfile, warnings\n"
            "warnings.simplefilter('ignore')\n"
            "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
            "for i in src.infolist(): dst.writestr(i, src.read(i))\n"
            "for n, kib in [" +
            entries +
            "]: dst.writestr(n, bytes(kib * 1024))\n"
            "dst.close()\n" +
            patch;
        auto run = test_support::run_command("python3 -c " + test_support::shell_quote(script) + " " +
                                             test_support::shell_quote(test_support::site_template().string()) + " " +
                                             test_support::shell_quote((folder_ / name).string()));
        EXPECT_EQ(run.exit_code, 0) << run.out;
        return folder_ / name;
    };
    // The directory of the last entry claims nearly 4 GB, in its central and its local header.
    const std::string claims_4gb =
        "b = bytearray(open(sys.argv[2], 'rb').read())\n"
        "c = b.rfind(b'PK\\x01\\x02'); l = int.from_bytes(b[c+42:c+46], 'little')\n"
        "b[c+24:c+28] = b[l+22:l+26] = (0xF0000000).to_bytes(4, 'little')\n"
        "open(sys.argv[2], 'wb').write(b)\n";
    docx::ReadLimits small;
    small.part_bytes = 1 << 20;
    small.total_bytes = 2 << 20;
    struct Case {
        std::filesystem::path file;
        const char* why;  // in the description; nullptr: the template opens
    } cases[] = {
        {with_entries("within.docx", "('word/media/a.bin', 900), ('word/media/b.bin', 900)"), nullptr},
        {with_entries("part.docx", "('word/media/zeros.bin', 3 * 1024)"),
         "the entry word/media/zeros.bin expands past the limit of 1048576 bytes for one part"},
        {with_entries("total.docx", "('word/media/a.bin', 900), ('word/media/b.bin', 900), ('word/media/c.bin', 900)"),
         "the entry word/media/c.bin expands past the limit of 2097152 bytes for the whole package"},
        // Read as what it holds, not as what it claims.
        {with_entries("claims.docx", "('word/media/claims.bin', 1)", claims_4gb), nullptr},
        {with_entries("twice.docx", "('word/document.xml', 1)"), "two entries are named word/document.xml"},
        {with_entries("case.docx", "('WORD/Document.XML', 1)"), "two entries are named WORD/Document.XML"},
        {with_entries("up.docx", "('../x', 1)"), "the entry name '../x' is no part name"},
        {with_entries("inner.docx", "('word/./x', 1)"), "the entry name 'word/./x' is no part name"},
        {with_entries("rooted.docx", "('/etc/x', 1)"), "the entry name '/etc/x' is no part name"},
        {with_entries("backslash.docx", "('word\\\\x', 1)"), "the entry name 'word\\x' is no part name"},
    };
    for (const auto& c : cases) {
        test_support::Failure failure = test_support::failure_of([&] { Document::open(c.file, small); });
        if (!c.why) {
            EXPECT_EQ(failure.number, 0) << c.file << ": " << utf8(failure.description);
            continue;
        }
        EXPECT_EQ(failure.number, automation::err::InvalidCall) << c.file;
        EXPECT_NE(utf8(failure.description).find(c.why), std::string::npos)
            << c.file << ": " << utf8(failure.description);
    }
}

// A save writes the parts it parsed anew and copies the others as the template stores them, still
// compressed; the document reads back whole.
TEST_F(DocumentTest, PartsLeftAloneAreCopiedAsTheTemplateStoresThem) {
    Document doc = plain();
    doc.set_bookmark_text(u"member_name", u"Copied");
    Document saved = round_trip(doc);
    EXPECT_EQ(saved.bookmark_text(u"member_name"), u"Copied");
    const std::string script =
        "import sys, zipfile\n"
        "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
        "b.testzip()\n"
        "for name in ('word/styles.xml', 'word/settings.xml'):\n"
        "    x, y = a.getinfo(name), b.getinfo(name)\n"
        "    assert (x.CRC, x.compress_type, x.compress_size) == (y.CRC, y.compress_type, y.compress_size), name\n"
        "assert b.read('word/document.xml') != a.read('word/document.xml')\n";
    auto run = test_support::run_command("python3 -c " + test_support::shell_quote(script) + " " +
                                         test_support::shell_quote(test_support::site_template().string()) + " " +
                                         test_support::shell_quote((folder_ / "out.docx").string()));
    EXPECT_EQ(run.exit_code, 0) << run.out;
}

TEST_F(DocumentTest, SaveIsAtomic) {
    Document doc = plain();
    doc.set_bookmark_text(u"member_name", u"New");
    // An earlier file stays whole when the save fails, and no temporary file is left.
    auto target = folder_ / "statement.docx";
    std::ofstream(target) << "earlier file";
    std::filesystem::permissions(folder_.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_EQ(error_number_of([&] { doc.save(target); }), automation::err::PathFileAccess);
        EXPECT_EQ(*base::read_file_contents(target), "earlier file");
    }
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
    for (auto bad : {folder_ / "no-such-folder" / "x.docx", folder_.path() / ""}) {
        EXPECT_EQ(error_number_of([&] { doc.save(bad); }), automation::err::PathFileAccess) << bad;
    }
    std::filesystem::create_directory(folder_ / "taken.docx");  // rename onto a folder fails
    EXPECT_EQ(error_number_of([&] { doc.save(folder_ / "taken.docx"); }), automation::err::PathFileAccess);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) files += 1, (void)entry;
    EXPECT_EQ(files, 2u);  // statement.docx and the folder taken.docx
    doc.save(target);
    EXPECT_EQ(Document::open(target).bookmark_text(u"member_name"), u"New");
}

}  // namespace
