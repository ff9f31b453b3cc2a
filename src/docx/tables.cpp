// Tables written at an insertion point: text converted to rows and cells, widths, bold cells and
// table formats.
#include <algorithm>

#include "automation/error.h"
#include "automation/strings.h"
#include "docx/document.h"
#include "docx/ordered_child.h"
#include "docx/runs.h"
#include "docx/table_styles.h"

namespace docx {

namespace {

// The elements of w:tblPr in their schema order.
constexpr std::string_view kAfterStyle[] = {"tblpPr",
                                            "tblOverlap",
                                            "bidiVisual",
                                            "tblStyleRowBandSize",
                                            "tblStyleColBandSize",
                                            "tblW",
                                            "jc",
                                            "tblCellSpacing",
                                            "tblInd",
                                            "tblBorders",
                                            "shd",
                                            "tblLayout",
                                            "tblCellMar",
                                            "tblLook",
                                            "tblCaption",
                                            "tblDescription"};
// This list and the two below are tails of the one above, each starting after the element it
// serves: tblW here, then tblLayout and tblLook. An element added to one has to go into each list
// that covers its place.
constexpr std::string_view kAfterWidth[] = {"jc",        "tblCellSpacing", "tblInd",  "tblBorders", "shd",
                                            "tblLayout", "tblCellMar",     "tblLook", "tblCaption", "tblDescription"};
constexpr std::string_view kAfterLayout[] = {"tblCellMar", "tblLook", "tblCaption", "tblDescription"};
constexpr std::string_view kAfterLook[] = {"tblCaption", "tblDescription"};

// Rows of text: a line break ends a row (a final one adds no empty row), "|" separates cells.
std::vector<std::vector<std::u16string_view>> split_rows(std::u16string_view text) {
    // The cells are views into text, so text must outlive the result. "a|b\r\nc\r\n" gives the
    // rows {a, b} and {c}; "a||b" keeps an empty middle cell, and empty text gives one row with
    // one empty cell. A vertical tab does not end a row; it stays in the cell and append_runs
    // turns it into a line break.
    std::vector<std::vector<std::u16string_view>> rows;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        std::u16string_view line = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        std::vector<std::u16string_view> cells;
        for (size_t from = 0;;) {
            size_t bar = line.find(u'|', from);
            cells.push_back(line.substr(from, bar == std::u16string_view::npos ? bar : bar - from));
            if (bar == std::u16string_view::npos) break;
            from = bar + 1;
        }
        rows.push_back(std::move(cells));
        if (end == std::u16string_view::npos) break;
        // Steps over "\r\n" as one break; counting it as two would add an empty row.
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        if (start == text.size()) break;
    }
    return rows;
}

void set_width(const Wml& w, pugi::xml_node node, int twips, const char* type) {
    // Clears old attributes first, so a repeated call replaces the width instead of adding a
    // second one.
    node.remove_attributes();
    node.append_attribute(w.w.c_str()) = twips;
    node.append_attribute(w.type.c_str()) = type;
}

int grid_span(const Wml& w, pugi::xml_node cell) {
    pugi::xml_node span = cell.child(w.tcPr.c_str()).child(w.gridSpan.c_str());
    // A missing, zero or negative span counts as 1, so a caller adding spans always moves forward.
    return span ? std::max(1, span.attribute(w.val.c_str()).as_int(1)) : 1;
}

int count_children(pugi::xml_node parent, const std::string& name) {
    int n = 0;
    for (pugi::xml_node c = parent.child(name.c_str()); c; c = c.next_sibling(name.c_str())) ++n;
    return n;
}

pugi::xml_node nth_child(pugi::xml_node parent, const std::string& name, int n) {
    // Counts from 1; zero, a negative number or one past the end gives an empty node. Searching
    // under an empty node gives an empty node too, so row and cell lookups can be chained.
    for (pugi::xml_node c = parent.child(name.c_str()); c; c = c.next_sibling(name.c_str()))
        if (--n == 0) return c;
    return {};
}

// Grid columns and spans for rows of different lengths: the grid has as many columns as the
// longest row; the last cell of a shorter row spans the rest. widths: twips per grid column.
void lay_out(const Wml& w, pugi::xml_node table, const std::vector<int>& widths) {
    pugi::xml_node grid = table.child(w.tblGrid.c_str());
    // The grid is rebuilt from nothing, so laying out the same table again leaves no old columns
    // behind.
    grid.remove_children();
    for (int width : widths) grid.append_child(w.gridCol.c_str()).append_attribute(w.w.c_str()) = width;
    const int columns = static_cast<int>(widths.size());
    for (auto row : table.children(w.tr.c_str())) {
        int column = 0;
        const int count = count_children(row, w.tc);
        int index = 0;
        for (auto cell : row.children(w.tc.c_str())) {
            ++index;
            // Only the last cell stretches. In a four-column grid, a row of two cells gets spans 1
            // and 3, so each row fills the grid.
            int span = index == count ? std::max(1, columns - column) : 1;
            pugi::xml_node pr = cell.child(w.tcPr.c_str());
            // Removes the old span first, since the cell may no longer be the last or the grid may
            // have changed. The new one is placed after the cell width, so each cell must already
            // have properties with a width element, as insert_table makes them.
            pr.remove_child(w.gridSpan.c_str());
            if (span > 1)
                pr.insert_child_after(w.gridSpan.c_str(), pr.child(w.tcW.c_str())).append_attribute(w.val.c_str()) =
                    span;
            // A spanning cell is as wide as the grid columns it covers: with columns of 1000, 2000
            // and 3000, a span of 2 starting at the second is 5000.
            int width = 0;
            for (int c = column; c < column + span && c < columns; ++c) width += widths[c];
            set_width(w, pr.child(w.tcW.c_str()), width, "dxa");
            column += span;
        }
    }
}

int column_count(const Wml& w, pugi::xml_node table) {
    // Starts at 1, so a table without rows still has a column and insert_table never divides by
    // zero.
    int columns = 1;
    for (auto row : table.children(w.tr.c_str())) columns = std::max(columns, count_children(row, w.tc));
    return columns;
}

}  // namespace

int Table::rows() const {
    return count_children(node_, document_->wml().tr);
}

int Table::cells(int row) const {
    const Wml& w = document_->wml();
    return count_children(nth_child(node_, w.tr, row), w.tc);
}

void Table::fit_to_contents() {
    const Wml& w = document_->wml();
    const int columns = column_count(w, node_);
    // About a character's width of the body font, plus the cell's margins.
    constexpr int kCharacter = 150, kMargins = 260, kNarrowest = 500;
    std::vector<int> widths(columns, kNarrowest);
    for (auto row : node_.children(w.tr.c_str())) {
        int column = 0;
        for (auto cell : row.children(w.tc.c_str())) {
            if (column >= columns) break;
            // A spanning cell is left out of the measuring, as its text cannot be charged to one
            // column.
            if (grid_span(w, cell) == 1) {
                size_t longest = 0;
                std::u16string text = text_of(w, cell);
                // Measures the longest line, not the whole text, because text_of returns breaks
                // and further paragraphs as "\n".
                for (size_t from = 0; from <= text.size();) {
                    size_t end = text.find(u'\n', from);
                    if (end == std::u16string::npos) end = text.size();
                    longest = std::max(longest, end - from);
                    from = end + 1;
                }
                // Six characters need 6 * 150 + 260 = 1160 twips. An empty cell comes to 260, so
                // the minimum of 500 holds.
                widths[column] = std::max(widths[column], static_cast<int>(longest) * kCharacter + kMargins);
            }
            column += grid_span(w, cell);
        }
    }
    int total = 0;
    for (int width : widths) total += width;
    const int page = document_->text_width();
    // Shrinks in proportion when the columns are too wide: with a total of 12000 on a 9000 page,
    // 4000 becomes 3000. No column goes below 250, so many narrow columns can still add up to more
    // than the page.
    if (total > page)
        for (int& width : widths) width = std::max(kNarrowest / 2, width * page / total);
    lay_out(w, node_, widths);
    pugi::xml_node pr = node_.child(w.tblPr.c_str());
    // Automatic width and layout let the word processor adjust the table, with the measured widths
    // as its starting point.
    set_width(w, ordered_child(w, pr, "tblW", kAfterWidth), 0, "auto");
    ordered_child(w, pr, "tblLayout", kAfterLayout).remove_attributes();
    pr.child(w.tblLayout.c_str()).append_attribute(w.type.c_str()) = "autofit";
}

void Table::set_bold(int row, int cell) {
    const Wml& w = document_->wml();
    pugi::xml_node tc = nth_child(nth_child(node_, w.tr, row), w.tc, cell);
    if (!tc)
        automation::raise(automation::err::SubscriptOutOfRange, u"the table has no cell " + automation::decimal(cell) +
                                                                    u" in row " + automation::decimal(row));
    // Reaches runs at any depth in the cell, including those of a nested table. An empty cell has
    // no runs, so nothing in it changes.
    for (auto run : tc.select_nodes((".//" + w.r).c_str())) make_run_bold(w, run.node());
}

void Table::apply_format(int format, const TableLook& look) {
    const Wml& w = document_->wml();
    // Comes first because a bad format number raises here, before the table is touched.
    std::string style = ensure_table_style(*document_, format);
    pugi::xml_node pr = node_.child(w.tblPr.c_str());
    pugi::xml_node style_node = ordered_child(w, pr, "tblStyle", kAfterStyle);
    style_node.remove_attributes();
    style_node.append_attribute(w.val.c_str()) = style.c_str();
    pugi::xml_node flags = ordered_child(w, pr, "tblLook", kAfterLook);
    flags.remove_attributes();
    // The legacy bit mask, then the same flags by name (banding of rows on, of columns off).
    int mask = (look.heading_row ? 0x20 : 0) | (look.last_row ? 0x40 : 0) | (look.first_column ? 0x80 : 0) |
               (look.last_column ? 0x100 : 0) | 0x400;
    char hex[8];
    // A heading row alone gives 0x20 + 0x400, written "0420"; all four options give "05E0". The
    // mask and the named flags below must agree, since a reader may use either.
    std::snprintf(hex, sizeof hex, "%04X", mask);
    flags.append_attribute(w.val.c_str()) = hex;
    flags.append_attribute(w.name("firstRow").c_str()) = look.heading_row ? "1" : "0";
    flags.append_attribute(w.name("lastRow").c_str()) = look.last_row ? "1" : "0";
    flags.append_attribute(w.name("firstColumn").c_str()) = look.first_column ? "1" : "0";
    flags.append_attribute(w.name("lastColumn").c_str()) = look.last_column ? "1" : "0";
    flags.append_attribute(w.name("noHBand").c_str()) = "0";
    flags.append_attribute(w.name("noVBand").c_str()) = "1";
}

void Insertion::new_paragraph() {
    // Moves the insertion point to the new paragraph, so later content follows it and the next
    // insert_table starts a separate table.
    after_ = after_.parent().insert_child_after(document_->wml().p.c_str(), after_);
}

Table Insertion::insert_table(std::u16string_view text) {
    const Wml& w = document_->wml();
    // When the insertion point is already a table, the new rows join it; otherwise a table is made
    // and becomes the insertion point. Successive calls thus build one table until new_paragraph
    // comes between them.
    pugi::xml_node table = after_;
    if (!w.is(table, w.tbl)) {
        table = after_.parent().insert_child_after(w.tbl.c_str(), after_);
        pugi::xml_node pr = table.append_child(w.tblPr.c_str());
        set_width(w, pr.append_child(w.tblW.c_str()), 0, "auto");
        table.append_child(w.tblGrid.c_str());
        after_ = table;
    }
    auto rows = split_rows(text);
    size_t cells = 1;
    // The longest new row sets the cell count, and shorter ones are filled up with empty cells.
    for (const auto& row : rows) cells = std::max(cells, row.size());
    for (const auto& row : rows) {
        pugi::xml_node tr = table.append_child(w.tr.c_str());
        // A row is kept whole across pages: a course's line never starts on one page and ends on the next.
        tr.append_child(w.name("trPr").c_str()).append_child(w.name("cantSplit").c_str());
        for (size_t c = 0; c < cells; ++c) {
            pugi::xml_node tc = tr.append_child(w.tc.c_str());
            // The width element is left blank here for lay_out to fill in.
            tc.append_child(w.tcPr.c_str()).append_child(w.tcW.c_str());
            // Made even for an empty cell, because a table cell must contain a paragraph.
            pugi::xml_node p = tc.append_child(w.p.c_str());
            if (c < row.size() && !row[c].empty()) append_runs(w, p, row[c], {});
        }
    }
    // Equal columns across the text width, as a conversion gives before any fitting.
    const int columns = column_count(w, table);
    // Covers the whole table, earlier rows included, so it overwrites widths set by
    // fit_to_contents; fit after the last insertion. Division rounds down: 9026 twips over 4
    // columns gives 2256 each, leaving 2 unused.
    lay_out(w, table, std::vector<int>(columns, document_->text_width() / columns));
    return Table(*document_, table);
}

}  // namespace docx
