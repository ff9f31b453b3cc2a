#include "shared/labels.h"

#include <optional>

#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/module_state.h"
#include "shared/sql_literals.h"

namespace shared {

using automation::Variant;

namespace {

// Set while a LabelModeOnce lives and the settings have been read.
struct LabelModeMemo {
    bool active = false;
    std::optional<bool> value;
};
thread_local LabelModeMemo label_mode_memo;

bool read_label_mode() {
    if (!automation::CBool(GetConfigSetting(u"globalShowLabel", 4))) return false;
    if (!automation::CBool(GetConfigSetting(u"globalLabelsMyIPOnly", 4))) return true;
    const std::u16string allowed = automation::CStr(GetConfigSetting(u"globalLablesIPAddress", 3));
    return automation::Trim(module_state().RemoteHostIP) == automation::Trim(allowed);
}

bool label_mode() {
    if (!label_mode_memo.active) return read_label_mode();
    if (!label_mode_memo.value) label_mode_memo.value = read_label_mode();
    return *label_mode_memo.value;
}

// The page dictionary's key of a label: area, label and text id, built in a buffer kept per
// thread so that a lookup allocates nothing.
std::u16string_view dictionary_key(std::u16string_view area, std::u16string_view label, int64_t text_id) {
    thread_local std::u16string key;
    key.assign(area).append(label);
    automation::append_decimal(key, text_id);
    return key;
}

// The text to show: dictionary first, then the text table; "" or false when there is none.
Variant stored_wording(std::u16string_view area, std::u16string_view label) {
    ModuleState& state = module_state();
    if (std::optional<Variant> entry = dictionary_entry(state.show_text, dictionary_key(area, label, state.TextID)))
        return entry->is_null() ? Variant(std::u16string()) : std::move(*entry);
    return GetSingleValue(u"SELECT web_text FROM web_text WHERE web_text_area = " + sql::text(area) +
                          u" AND web_text_label = " + sql::text(label) + u" AND text_id = " +
                          automation::decimal(state.TextID));
}

void register_missing_label(const std::u16string& area, const std::u16string& label) {
    Variant found = GetSingleValue(u"SELECT web_text_label FROM web_text WHERE web_text_area = " + sql::text(area) +
                                   u" AND web_text_label = " + sql::text(label));
    if (automation::LCase(automation::CStr(found)) != automation::LCase(label))
        ExecuteSql(u"INSERT into web_text (web_text_label, web_text_area, text_id) VALUES (" + sql::text(label) +
                   u", " + sql::text(area) + u", 1)");
}

}  // namespace

LabelModeOnce::LabelModeOnce() : outermost_(!label_mode_memo.active) {
    label_mode_memo.active = true;
}

LabelModeOnce::~LabelModeOnce() {
    if (outermost_) label_mode_memo = {};
}

Variant GetWebText(const std::u16string& area, const std::u16string& label, const std::u16string& default_text) {
    return Variant(web_text(area, label, default_text));
}

std::u16string web_text(std::u16string_view area, std::u16string_view label, std::u16string_view default_text) {
    const bool show_labels = label_mode();
    Variant wording = stored_wording(area, label);
    std::u16string w;
    if (wording.is_string() && wording.as_string() == u"[/BLANK]") {
        w.clear();
    } else if (wording.is_empty() || (wording.is_string() && wording.as_string().empty()) ||
               (wording.type() == automation::VarType::Boolean && !wording.as_bool())) {
        w = default_text;
    } else if (wording.is_string()) {
        w = std::move(wording.as_string());
    } else {
        w = automation::CStr(wording);
    }
    if (!show_labels) return w;

    register_missing_label(std::u16string(area), std::u16string(label));
    w = u"(" + std::u16string(area) + u"/" + std::u16string(label) + u")" + w;
    if (w.find(u"[/VAR]") != std::u16string::npos) w += u"<br><b><i> VAR available</i></b>";
    if (w.find(u"[/VAR1]") != std::u16string::npos) w += u"<br><b><i> VAR1 available</i></b>";
    if (w.find(u"[/VAR2]") != std::u16string::npos) w += u"<br><b><i> VAR2 available</i></b>";
    w = automation::Replace(w, u"[/VAR]", u"<i>(var)</i><u>[/VAR]</u>");
    w = automation::Replace(w, u"[/VAR1]", u"<i>(var1)</i><u>[/VAR1]</u>");
    w = automation::Replace(w, u"[/VAR2]", u"<i>(var2)</i><u>[/VAR2]</u>");
    return w;
}

}  // namespace shared
