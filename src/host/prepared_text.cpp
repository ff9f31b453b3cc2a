/*
 * Measures and converts the text before moving it, and keeps its units only for a surrogate at an
 * edge.
 */
#include "host/prepared_text.h"

#include "automation/strings.h"

namespace host {

PreparedText::PreparedText(std::u16string text) : units_(text.size()), utf8_(automation::to_utf8(text)) {
    if (!text.empty() && (is_low_surrogate(text.front()) || is_high_surrogate(text.back())))
        odd_units_ = std::move(text);
}

}  // namespace host
