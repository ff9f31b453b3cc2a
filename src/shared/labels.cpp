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
    return automation::Trim(module_state().remote_host_ip) == automation::Trim(allowed);
}

// Without a LabelModeOnce the settings are read for each label. With one, the first label fills
// the memo, so a later change to the settings or RemoteHostIP shows only once the outermost object
// is gone.
bool label_mode() {
    if (!label_mode_memo.active) return read_label_mode();
    if (!label_mode_memo.value) label_mode_memo.value = read_label_mode();
    return *label_mode_memo.value;
}

// The page dictionary's key of a label: area, label and text id, built in a buffer kept per
// thread so that a lookup allocates nothing.
std::u16string_view dictionary_key(std::u16string_view area, std::u16string_view label, int64_t text_id) {
    // The returned view points into this buffer, so it holds only until the thread's next call.
    // Area a, label b and id 3 give ab3.
    thread_local std::u16string key;
    key.clear();
    key.append(area).append(label);
    automation::append_decimal(key, text_id);
    return key;
}

// What a stored wording shows, added to out: nothing for "[/BLANK]", default_text when there is
// no wording ("", Null, Empty or false), else its text.
void append_wording(std::u16string& out, const Variant& wording, std::u16string_view default_text) {
    constexpr std::u16string_view kBlank = u"[/BLANK]";
    if (wording.is_string()) {
        const std::u16string_view text = wording.as_string();
        if (text != kBlank) out.append(text.empty() ? default_text : text);
    } else if (wording.is_empty() || wording.is_null() ||
               (wording.type() == automation::VarType::Boolean && !wording.as_bool())) {
        out.append(default_text);
    } else {
        out.append(automation::CStr(wording));
    }
}

// The wording of a label in the text table, added to out.
void append_table_wording(std::u16string& out, std::u16string_view area, std::u16string_view label, int32_t text_id,
                          std::u16string_view default_text) {
    append_wording(out,
                   GetSingleValue(u"SELECT web_text FROM web_text WHERE web_text_area = " + sql::text(area) +
                                  u" AND web_text_label = " + sql::text(label) + u" AND text_id = " +
                                  automation::decimal(text_id)),
                   default_text);
}

// The wording of a label, added to out: the page's dictionary first, then the text table.
void append_stored_wording(std::u16string& out, std::u16string_view area, std::u16string_view label,
                           std::u16string_view default_text) {
    ModuleState& state = module_state();
    if (const DictionaryItem entry = dictionary_entry(state.show_text, dictionary_key(area, label, state.text_id)))
        return append_wording(out, *entry, default_text);
    append_table_wording(out, area, label, state.text_id, default_text);
}

// The lookup leaves out text_id, so a label stored under another id is not added again; a new row
// goes in with text_id 1 whatever the thread's TextID.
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
    // An inner object leaves the memo alone, since the outer one still relies on it.
    if (outermost_) label_mode_memo = {};
}

Variant GetWebText(const std::u16string& area, const std::u16string& label, const std::u16string& default_text) {
    return Variant(web_text(area, label, default_text));
}

std::u16string web_text(std::u16string_view area, std::u16string_view label, std::u16string_view default_text) {
    std::u16string w;
    append_web_text(w, area, label, default_text);
    return w;
}

void append_web_text(std::u16string& out, std::u16string_view area, std::u16string_view label,
                     std::u16string_view default_text) {
    if (!label_mode()) return append_stored_wording(out, area, label, default_text);

    // Built apart from out, so that the searches and replacements touch this label's text and not
    // what the caller has already written.
    std::u16string w;
    append_stored_wording(w, area, label, default_text);
    register_missing_label(std::u16string(area), std::u16string(label));
    w = u"(" + std::u16string(area) + u"/" + std::u16string(label) + u")" + w;
    if (w.find(u"[/VAR]") != std::u16string::npos) w += u"<br><b><i> VAR available</i></b>";
    if (w.find(u"[/VAR1]") != std::u16string::npos) w += u"<br><b><i> VAR1 available</i></b>";
    if (w.find(u"[/VAR2]") != std::u16string::npos) w += u"<br><b><i> VAR2 available</i></b>";
    // The marker is kept inside the new text, so a caller can still put its value there. The
    // closing bracket keeps [/VAR] from matching [/VAR1].
    w = automation::Replace(w, u"[/VAR]", u"<i>(var)</i><u>[/VAR]</u>");
    w = automation::Replace(w, u"[/VAR1]", u"<i>(var1)</i><u>[/VAR1]</u>");
    w = automation::Replace(w, u"[/VAR2]", u"<i>(var2)</i><u>[/VAR2]</u>");
    out.append(w);
}

WebTextList::WebTextList(std::u16string_view area)
    : area_(area),
      label_mode_(label_mode()),
      text_id_(module_state().text_id),
      show_text_(module_state().show_text),
      key_(area) {
    automation::append_decimal(text_id_digits_, text_id_);
}

void WebTextList::append(std::u16string& out, std::u16string_view label, std::u16string_view default_text) {
    if (label_mode_) return append_web_text(out, area_, label, default_text);
    key_.resize(area_.size());
    key_.append(label).append(text_id_digits_);
    if (const DictionaryItem entry = show_text_.find(key_)) return append_wording(out, *entry, default_text);
    append_table_wording(out, area_, label, text_id_, default_text);
}

}  // namespace shared
