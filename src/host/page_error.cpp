/*
 * Renders a failure as text for what(), which the constructor does before moving the failure into
 * its member, so the text is built from intact strings.
 */
#include "host/page_error.h"

#include "automation/strings.h"

namespace host {

PageError::PageError(PageFailure failure) : std::runtime_error(describe(failure)), failure_(std::move(failure)) {}

std::string describe(const PageFailure& failure) {
    std::string text = "Error " + std::to_string(failure.number) + ": " + automation::to_utf8(failure.description);
    if (!failure.file.empty()) {
        text += " (" + failure.file;
        if (failure.line > 0) text += ", line " + std::to_string(failure.line);
        text += ")";
    }
    return text;
}

}  // namespace host
