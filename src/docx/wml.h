// Element and attribute names of WordprocessingML under the prefix a part declares for its
// namespace (nearly always "w", but a part may choose another or none), computed once per part.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace docx {

inline constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

struct Wml {
    // The prefix the root element of the part declares for the WordprocessingML namespace ("w" when
    // it declares none, as a new part is written).
    static Wml of(const pugi::xml_node& root);
    explicit Wml(std::string prefix);

    std::string name(std::string_view local) const {
        return prefix.empty() ? std::string(local) : prefix + ":" + std::string(local);
    }
    bool is(const pugi::xml_node& node, const std::string& qualified) const { return qualified == node.name(); }

    std::string prefix;
    std::string body, p, pPr, r, rPr, t, br, tab, cr, b, tbl, tblPr, tblGrid, gridCol, tr, tc, tcPr, tcW, gridSpan,
        tblW, tblStyle, tblLook, tblLayout, bookmarkStart, bookmarkEnd, sdt, sdtPr, sdtContent, showingPlcHdr, rStyle,
        sectPr, pgSz, pgMar, id, nameAttr, val, w, type, space;
};

}  // namespace docx
