/*
 * Looks the child up by its prefixed name, and otherwise scans the siblings for the first that
 * must come later.
 */
#include "docx/ordered_child.h"

#include <algorithm>

namespace docx {

pugi::xml_node ordered_child(const Wml& wml, pugi::xml_node parent, std::string_view local,
                             std::span<const std::string_view> following) {
    std::string name = wml.name(local);
    if (pugi::xml_node existing = parent.child(name.c_str())) return existing;
    // The prefix and its colon: 2 for "w", which turns "w:tblPr" into "tblPr".
    const size_t skip = wml.prefix.empty() ? 0 : wml.prefix.size() + 1;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        std::string_view n = c.name();
        if (c.type() != pugi::node_element || n.size() < skip) continue;
        n.remove_prefix(skip);
        if (std::find(following.begin(), following.end(), n) != following.end())
            return parent.insert_child_before(name.c_str(), c);
    }
    // No later sibling is present, so the end is the right place.
    return parent.append_child(name.c_str());
}

}  // namespace docx
