/*
 * Gives a table format number a style that exists in the document and returns its id.
 * ensure_table_style checks the number, picks the entry of kStyles at that index, gets the styles
 * part through styles_root, and searches it for the id. Only when the id is missing does it build
 * the style as XML text, parse it and copy it into the part. A second call for the same format
 * therefore finds the first call's style and adds nothing.
 */
#include "docx/table_styles.h"

#include "automation/error.h"
#include "automation/strings.h"
#include "docx/document.h"

namespace docx {

namespace {

// The three strings are pasted into XML without escaping, so they must already be valid there.
struct StyleDefinition {
    const char* id;
    const char* name;
    const char* body;  // the elements after w:name, with the prefix "w"
};

// Cell margins every style carries, as the word processor's normal table does.
#define TAMBERLO257_CELL_MARGINS \
    "<w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
// Works by joining adjacent literals, so the arguments must be string literals, not variables.
// Size counts eighths of a point: "4" is a half-point line, "8" a full point.
#define TAMBERLO257_LINE(side, size, colour) \
    "<w:" side " w:val=\"single\" w:sz=\"" size "\" w:space=\"0\" w:color=\"" colour "\"/>"

// The index is the format number, so reordering entries changes what callers get. Formatting for
// the first row and for bands shows only where the table's own look flags allow it, which
// Table::apply_format writes. A row band size of 1 makes the stripes one row high, so the shading
// falls on alternate rows.
const StyleDefinition kStyles[kTableFormatCount] = {
    {"TableGrid", "Table Grid",
     "<w:uiPriority w:val=\"59\"/><w:tblPr><w:tblBorders>" TAMBERLO257_LINE("top", "4", "auto")
         TAMBERLO257_LINE("left", "4", "auto") TAMBERLO257_LINE("bottom", "4", "auto")
             TAMBERLO257_LINE("right", "4", "auto") TAMBERLO257_LINE("insideH", "4", "auto")
                 TAMBERLO257_LINE("insideV", "4", "auto") "</w:tblBorders>" TAMBERLO257_CELL_MARGINS "</w:tblPr>"},
    {"LightShading", "Light Shading",
     "<w:uiPriority w:val=\"60\"/><w:tblPr><w:tblStyleRowBandSize w:val=\"1\"/><w:tblBorders>" TAMBERLO257_LINE(
         "top", "8", "000000")
         TAMBERLO257_LINE(
             "bottom", "8",
             "000000") "</w:tblBorders>" TAMBERLO257_CELL_MARGINS "</w:tblPr><w:tblStylePr "
                       "w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:tcBorders>" TAMBERLO257_LINE(
                           "bottom", "8",
                           "000000") "</w:tcBorders></w:tcPr></w:tblStylePr><w:tblStylePr w:type=\"band1Horz\"><w:tcPr>"
                                     "<w:shd w:val=\"clear\" w:color=\"auto\" "
                                     "w:fill=\"C0C0C0\"/></w:tcPr></w:tblStylePr>"},
    {"LightList", "Light List",
     "<w:uiPriority w:val=\"61\"/><w:tblPr><w:tblBorders>" TAMBERLO257_LINE("top", "8", "000000")
         TAMBERLO257_LINE("left", "8", "000000") TAMBERLO257_LINE("bottom", "8", "000000") TAMBERLO257_LINE(
             "right", "8",
             "000000") "</w:tblBorders>" TAMBERLO257_CELL_MARGINS
                       "</w:tblPr><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/><w:color "
                       "w:val=\"FFFFFF\"/></w:rPr><w:tcPr>"
                       "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"000000\"/></w:tcPr></w:tblStylePr>"},
    {"LightGrid", "Light Grid",
     "<w:uiPriority w:val=\"62\"/><w:tblPr><w:tblBorders>" TAMBERLO257_LINE("top", "8", "000000")
         TAMBERLO257_LINE("left", "8", "000000") TAMBERLO257_LINE("bottom", "8", "000000")
             TAMBERLO257_LINE("right", "8", "000000") TAMBERLO257_LINE("insideH", "8", "000000") TAMBERLO257_LINE(
                 "insideV", "8",
                 "000000") "</w:tblBorders>" TAMBERLO257_CELL_MARGINS "</w:tblPr><w:tblStylePr "
                           "w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:tcBorders>" TAMBERLO257_LINE(
                               "bottom", "18", "000000") "</w:tcBorders></w:tcPr></w:tblStylePr>"},
    {"MediumShading1", "Medium Shading 1",
     "<w:uiPriority w:val=\"63\"/><w:tblPr><w:tblStyleRowBandSize w:val=\"1\"/><w:tblBorders>" TAMBERLO257_LINE(
         "top", "8", "7BA0CD") TAMBERLO257_LINE("left", "8", "7BA0CD") TAMBERLO257_LINE("bottom", "8", "7BA0CD")
         TAMBERLO257_LINE("right", "8", "7BA0CD") TAMBERLO257_LINE(
             "insideH", "8",
             "7BA0CD") "</w:tblBorders>" TAMBERLO257_CELL_MARGINS
                       "</w:tblPr><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/><w:color "
                       "w:val=\"FFFFFF\"/></w:rPr><w:tcPr>"
                       "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"4F81BD\"/></w:tcPr></w:tblStylePr>"
                       "<w:tblStylePr w:type=\"band1Horz\"><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" "
                       "w:fill=\"D3DFEE\"/>"
                       "</w:tcPr></w:tblStylePr>"},
};

#undef TAMBERLO257_CELL_MARGINS
#undef TAMBERLO257_LINE

// The document's styles part, added (with its relationship) when the template has none.
pugi::xml_node styles_root(Document& document) {
    Package& package = document.package();
    std::string main = package.related_part("/", rel::office_document);
    std::string part = package.related_part(main, rel::styles);
    if (part.empty()) {
        // The new part sits beside the main part: "/word/document.xml" gives "/word/styles.xml".
        // The relationship target below is relative to the main part's folder, so the two names
        // must stay in step.
        part = main.substr(0, main.rfind('/')) + "/styles.xml";
        auto root = package.add_xml_part(part, content::styles).append_child("w:styles");
        // Has to be declared before the root is returned, because ensure_table_style works out the
        // prefix from this root.
        root.append_attribute("xmlns:w") = kWordNamespace;
        package.add_relationship(main, rel::styles, "styles.xml");
    }
    return package.xml(part).document_element();
}

}  // namespace

std::string ensure_table_style(Document& document, int format) {
    // Checked before the number is used as an array index. With five formats, -1 and 5 both raise
    // the error.
    if (format < 0 || format >= kTableFormatCount)
        automation::raise(automation::err::InvalidCall, u"table format " + automation::decimal(format) +
                                                            u" is not one of 0 to " +
                                                            automation::decimal(kTableFormatCount - 1));
    const StyleDefinition& style = kStyles[format];
    pugi::xml_node root = styles_root(document);
    Wml wml = Wml::of(root);
    // Looked up under the part's own prefix, since a template may not use "w" even though the
    // built-in definitions do.
    const std::string style_element = wml.name("style"), style_id = wml.name("styleId");
    // Compares the id alone, so an existing style with this id is kept however it looks.
    for (auto s : root.children(style_element.c_str()))
        if (std::string_view(s.attribute(style_id.c_str()).value()) == style.id) return style.id;

    // Declares the namespace on the style itself, so its "w" names keep their meaning in a part
    // that uses another prefix or none.
    std::string xml = std::string("<w:style xmlns:w=\"") + kWordNamespace + "\" w:type=\"table\" w:styleId=\"" +
                      style.id + "\"><w:name w:val=\"" + style.name + "\"/>" + style.body + "</w:style>";
    pugi::xml_document fragment;
    fragment.load_string(xml.c_str());
    // A deep copy is needed because the parsed fragment is destroyed when the function returns.
    pugi::xml_node added = root.append_copy(fragment.document_element());
    // The part declares the namespace itself when it uses the same prefix.
    if (wml.prefix == "w") added.remove_attribute("xmlns:w");
    return style.id;
}

}  // namespace docx
