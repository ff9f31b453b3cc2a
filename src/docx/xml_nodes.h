// Small questions about the nodes of a part, shared by the document's operations.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace docx {

inline bool is_ancestor(pugi::xml_node ancestor, pugi::xml_node node) {
    for (; node; node = node.parent())
        if (node == ancestor) return true;
    return false;
}

// The nearest ancestor of node with that element name; none when there is none.
inline pugi::xml_node ancestor_named(pugi::xml_node node, const std::string& name) {
    for (node = node.parent(); node; node = node.parent())
        if (name == node.name()) return node;
    return {};
}

// Property elements (w:pPr, w:tcPr, w:sdtPr, ...) and grids belong to their container, not to
// the content a bookmark spans.
inline bool is_properties(const pugi::xml_node& node) {
    std::string_view n = node.name();
    return n.ends_with("Pr") || n.ends_with("tblGrid") || n.ends_with("sdtEndPr");
}

}  // namespace docx
