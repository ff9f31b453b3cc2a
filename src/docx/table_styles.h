// Table formats by number, as table styles. The styles are added to the document's styles part
// when the template lacks them (a template's own style of the same id is used as it is).
//   0  "TableGrid"       plain grid: single lines around and between all cells
//   1  "LightShading"    lines above and below, heading row underlined, every other row grey
//   2  "LightList"       a frame, heading row white on black
//   3  "LightGrid"       all lines, heading row with a heavy line below it
//   4  "MediumShading1"  blue heading row with white text, every other row light blue
#pragma once

#include <string>

namespace docx {

class Document;

inline constexpr int kTableFormatCount = 5;

// The style id of format, added to the document's styles when missing; error 5 for a number
// outside 0 to kTableFormatCount - 1.
std::string ensure_table_style(Document& document, int format);

}  // namespace docx
