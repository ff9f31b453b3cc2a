// A word-processor document made from a template file (.docx, or .dotx which becomes a document on
// save), worked on as the file itself: bookmarks listed and filled, tables written at a bookmark
// the way the word processor converts text to a table, table formats, protection, atomic save.
//
//   auto doc = docx::Document::open("statement-template.docx");
//   doc.set_bookmark_text(u"member_name", u"Mr J Smith");
//   auto at = doc.insertion_at_bookmark(u"CPDStatement");
//   at.new_paragraph();
//   docx::Table t = at.insert_table(u"Name|Value\r\nEthics|5\r\n");
//   t.apply_format(2, docx::TableLook{});
//   doc.save("statement.docx");
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package.h"
#include "docx/wml.h"

namespace docx {

class Document;

// The word processor's protection types.
enum class Protection { None = -1, Revisions = 0, Comments = 1, FormFields = 2, ReadOnly = 3 };

// Which parts of a table format apply (the borders, shading, font and colour always do).
struct TableLook {
    bool heading_row = true;
    bool last_row = false;
    bool first_column = false;
    bool last_column = false;
};

// A table of the document.
class Table {
public:
    Table(Document& document, pugi::xml_node table) : document_(&document), node_(table) {}
    int rows() const;
    int cells(int row) const;  // 1-based row
    // Column widths from the length of the cells' texts, within the page's text width.
    void fit_to_contents();
    // Bold runs in a cell (1-based row and cell); error 9 for a cell the table lacks.
    void set_bold(int row, int cell);
    // Applies the table format with that number (see table_styles.h); error 5 for an unknown one.
    void apply_format(int format, const TableLook& look);
    pugi::xml_node node() const { return node_; }

private:
    friend class Insertion;
    Document* document_;
    pugi::xml_node node_;
};

// Where new blocks go: after the paragraph holding a bookmark (split at the bookmark when text
// follows it), each block below the one before.
class Insertion {
public:
    Insertion(Document& document, pugi::xml_node after) : document_(&document), after_(after) {}
    // An empty paragraph below the previous block.
    void new_paragraph();
    // Converts text to a table: "\r\n", "\r" or "\n" starts a row, "|" a cell (a final line break
    // ends the last row). Rows get as many cells as the longest; rows written directly below a table
    // join it, keeping their own number of cells. No row is split across pages.
    Table insert_table(std::u16string_view text);

private:
    Document* document_;
    pugi::xml_node after_;
};

// The content of a table as read back: cell texts and whether every run of the cell is bold.
struct CellContent {
    std::u16string text;
    bool bold = false;
};
struct TableContent {
    std::vector<std::vector<CellContent>> rows;
    std::string style;  // w:tblStyle
    std::string look;   // w:tblLook attributes as "firstRow=1 lastRow=0 firstColumn=0 lastColumn=0"
};

class Document {
public:
    // Error 53 for a missing file, 5 for a file that is not a word-processor document or expands
    // past the limits (see Package).
    static Document open(const std::filesystem::path& template_file, const ReadLimits& limits = {});
    static Document from_bytes(const std::string& bytes, const std::u16string& label, const ReadLimits& limits = {});

    // Bookmarks are looked for in the body, then in the headers and footers (in the order the main
    // part relates them); a name compares without regard to case.
    std::vector<std::u16string> bookmark_names();
    bool has_bookmark(std::u16string_view name);
    // Replaces the whole content of the bookmark (across runs, paragraphs and content controls) by
    // text; false, and nothing changed, when the document has no such bookmark.
    bool set_bookmark_text(std::u16string_view name, std::u16string_view text);
    // The text the bookmark holds; nullopt when there is no such bookmark.
    std::optional<std::u16string> bookmark_text(std::u16string_view name);
    // A bookmark of the body; error 5 when the body has no such bookmark.
    Insertion insertion_at_bookmark(std::u16string_view name);

    // Protects the document (Protection::None removes protection); error 5 for another number.
    void protect(int type);
    // The protection in force, as the settings part records it (Protection::None when there is none).
    Protection protection();

    // Writes the document (a template's content type becomes a document's) to a temporary file
    // beside file and renames it into place.
    void save(const std::filesystem::path& file);
    std::string to_bytes();

    // Reading back.
    std::vector<TableContent> tables();
    // The text of the main part, paragraphs and line breaks as "\n".
    std::u16string text();

    // For the table helpers.
    const Wml& wml() const { return *wml_; }
    Package& package() { return *package_; }
    pugi::xml_node body() const { return body_; }
    // The width of the page's text area in twentieths of a point.
    int text_width() const;

private:
    Document(std::unique_ptr<Package> package);
    // A part whose text may hold bookmarks: the main part, a header or a footer.
    struct Story {
        std::string part;
        pugi::xml_node within;  // where its bookmarks are: the body, or the header's or footer's root
        Wml wml;
    };
    struct Bookmark {
        pugi::xml_node start, end;
        const Story* story;
    };
    // The body first; the headers and footers are parsed when first searched.
    const std::vector<Story>& stories();
    std::optional<Bookmark> find_bookmark(std::u16string_view name, bool body_only = false);
    void close_tables();

    std::unique_ptr<Package> package_;
    std::string main_part_;
    pugi::xml_node body_;
    std::unique_ptr<Wml> wml_;
    std::vector<Story> stories_;  // made by stories()
};

}  // namespace docx
