/*
 * Finds the prefix under which a root element declares the WordprocessingML namespace and builds
 * the qualified names from it once. The of() factory scans the root's attributes and hands the
 * prefix to the constructor, which fills the name fields through name().
 */
#include "docx/wml.h"

#include <cstring>

namespace docx {

Wml Wml::of(const pugi::xml_node& root) {
    for (auto a : root.attributes()) {
        if (std::strcmp(a.value(), kWordNamespace) != 0) continue;
        std::string_view n = a.name();
        // A default declaration gives an empty prefix, so name("body") yields "body"; "xmlns:x"
        // would yield "x:body". The first matching declaration wins.
        if (n == "xmlns") return Wml("");
        if (n.starts_with("xmlns:")) return Wml(std::string(n.substr(6)));
    }
    return Wml("w");
}

Wml::Wml(std::string pre) : prefix(std::move(pre)) {
    body = name("body"), p = name("p"), pPr = name("pPr"), r = name("r"), rPr = name("rPr"), t = name("t");
    br = name("br"), tab = name("tab"), cr = name("cr"), b = name("b");
    tbl = name("tbl"), tblPr = name("tblPr"), tblGrid = name("tblGrid"), gridCol = name("gridCol");
    tr = name("tr"), tc = name("tc"), tcPr = name("tcPr"), tcW = name("tcW"), gridSpan = name("gridSpan");
    tblW = name("tblW"), tblStyle = name("tblStyle"), tblLook = name("tblLook"), tblLayout = name("tblLayout");
    bookmarkStart = name("bookmarkStart"), bookmarkEnd = name("bookmarkEnd");
    sdt = name("sdt"), sdtPr = name("sdtPr"), sdtContent = name("sdtContent"), showingPlcHdr = name("showingPlcHdr");
    rStyle = name("rStyle"), sectPr = name("sectPr"), pgSz = name("pgSz"), pgMar = name("pgMar");
    id = name("id"), nameAttr = name("name"), val = name("val"), w = name("w"), type = name("type");
    // XML itself reserves the xml prefix, so this name does not depend on the part's prefix.
    space = "xml:space";
}

}  // namespace docx
