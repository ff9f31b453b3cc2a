// Text written into a document: runs whose text is XML-safe, with line breaks as w:br and tabs as
// w:tab, and the text read back from runs.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "docx/wml.h"

namespace docx {

// Appends to parent (before `before` when given) the runs of text: "\r\n", "\r", "\n" and the
// vertical tab (the word processor's manual line break) become w:br, a tab w:tab; characters XML
// cannot carry are left out. Each run gets a copy of properties when it is not empty.
void append_runs(const Wml& wml, pugi::xml_node parent, std::u16string_view text, pugi::xml_node properties,
                 pugi::xml_node before = {});

// The characters XML 1.0 can carry, in UTF-8 (others are left out).
std::string xml_safe_utf8(std::u16string_view text);

// Whether a run is bold by its own properties (w:b without a false value).
bool run_is_bold(const Wml& wml, pugi::xml_node run);
void make_run_bold(const Wml& wml, pugi::xml_node run);

// The text of the content of node: w:t text, w:br / w:cr as "\n", w:tab as "\t", and "\n" between
// paragraphs.
std::u16string text_of(const Wml& wml, pugi::xml_node node);

}  // namespace docx
