// Site wording, HTML encoding and SQL quoting.
#pragma once

#include <string>

#include "automation/variant.h"

namespace shared {

// The wording of a label of the site's text table, with label mode for site editors.
automation::Variant GetWebText(const std::u16string& area, const std::u16string& label,
                               const std::u16string& default_text);

// While one lives on the thread, GetWebText reads the label-mode settings once instead of once per
// label: a form builder shows hundreds of labels in one call, and nothing it does changes settings.
class LabelModeOnce {
public:
    LabelModeOnce();
    ~LabelModeOnce();
    LabelModeOnce(const LabelModeOnce&) = delete;
    LabelModeOnce& operator=(const LabelModeOnce&) = delete;

private:
    bool outermost_;
};

std::u16string HTMLEncode(std::u16string_view text);
// Every "'" doubled, for SQL literals.
std::u16string SqlQuote(std::u16string_view text);
// Every "''" back to "'": the display form of a text written for SQL.
std::u16string SqlUnquote(std::u16string_view text);

}  // namespace shared
