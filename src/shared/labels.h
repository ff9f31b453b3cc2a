// The site's wording: labels of the text table, with label mode for site editors.
#pragma once

#include <string>
#include <string_view>

#include "automation/variant.h"
#include "shared/db_helpers.h"

namespace shared {

// The wording of a label of the site's text table (the page's dictionary first), or default_text.
// In label mode the area and label are shown in front, and a label missing from the table is added.
automation::Variant GetWebText(const std::u16string& area, const std::u16string& label,
                               const std::u16string& default_text);
// GetWebText's wording as text, for builders that show hundreds of labels per call.
std::u16string web_text(std::u16string_view area, std::u16string_view label, std::u16string_view default_text);
// The same wording added to the end of out, as a long list of options is written.
void append_web_text(std::u16string& out, std::u16string_view area, std::u16string_view label,
                     std::u16string_view default_text);

// The wordings of many labels of one area, as a list of hundreds of options shows them: for each
// label what append_web_text adds, with the label mode, the page's dictionary and the text set
// read once for the list instead of once per label. Made and used within one call.
class WebTextList {
public:
    explicit WebTextList(std::u16string_view area);
    void append(std::u16string& out, std::u16string_view label, std::u16string_view default_text);

private:
    std::u16string area_;
    bool label_mode_;
    int32_t text_id_;
    DictionaryReader show_text_;
    std::u16string text_id_digits_;
    std::u16string key_;  // the dictionary key, area + label + text id, rebuilt in place per label
};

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

}  // namespace shared
