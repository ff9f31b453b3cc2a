// WordprocessingML fixes the order of property elements (w:tblPr, w:settings, ...); readers reject
// a part whose children are out of order. This finds a child or inserts it at its place.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

#include "docx/wml.h"

namespace docx {

// The child of parent with that local name; when absent, a new one inserted before the first child
// whose local name is among those that must follow it.
pugi::xml_node ordered_child(const Wml& wml, pugi::xml_node parent, std::string_view local,
                             std::span<const std::string_view> following);

}  // namespace docx
