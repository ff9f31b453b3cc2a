#include "address/builders/form_rows.h"

#include <initializer_list>

#include "automation/convert.h"
#include "shared/checks.h"
#include "shared/identifiers.h"
#include "shared/labels.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

bool Masks::shows(int16_t flag) const {
    return shared::BitIsSet(shown, flag);
}

// With shown 16 and mandatory 48, needs(16) is true and needs(32) is false.
bool Masks::needs(int16_t flag) const {
    return shows(flag) && shared::BitIsSet(mandatory, flag);
}

std::u16string label(std::u16string_view key, std::u16string_view fallback) {
    return label(u"General", key, fallback);
}

std::u16string label(std::u16string_view area, std::u16string_view key, std::u16string_view fallback) {
    return shared::web_text(area, key, fallback);
}

// Returns views of literals, so the result stays valid without an owner.
std::u16string_view marker(bool mandatory) {
    return mandatory ? u"*" : u"&nbsp;";
}

namespace {

constexpr std::u16string_view kCellEnd = u"   </td>\r\n", kLabelEnd = u"&nbsp;&nbsp;", kRowStart = u"<tr>\r\n";

// The pieces written one after another into one text of the right size: a row may carry a list
// of hundreds of options, which would otherwise be copied once per enclosing cell and row.
std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
    // Measures first so that the appends below need a single allocation.
    size_t size = 0;
    for (std::u16string_view piece : pieces) size += piece.size();
    std::u16string out;
    out.reserve(size);
    for (std::u16string_view piece : pieces) out.append(piece);
    return out;
}

}  // namespace

std::u16string cell(std::u16string_view content, std::u16string_view open) {
    return joined({open, content, kCellEnd});
}

std::u16string label_cell(std::u16string_view label_text, std::u16string_view open) {
    return joined({open, label_text, kLabelEnd, kCellEnd});
}

std::u16string row(std::u16string_view cells, std::u16string_view end) {
    return joined({kRowStart, cells, end});
}

// Shares its head and tail with builders that stream a large control, so both ways give identical
// markup.
std::u16string field_row(std::u16string_view marker_text, std::u16string_view label_text, std::u16string_view control,
                         std::u16string_view end) {
    // The fixed pieces of the row: its start, three cells and the label's spaces.
    constexpr size_t fixed = kRowStart.size() + 3 * (kCell.size() + kCellEnd.size()) + kLabelEnd.size();
    std::u16string out;
    // The fixed part is 6 + 3 * (20 + 10) + 12 = 108 characters. A wrong sum would cost only a
    // reallocation or spare space, not change the text.
    out.reserve(fixed + marker_text.size() + label_text.size() + control.size() + end.size());
    append_field_row_head(out, marker_text, label_text);
    out.append(control);
    append_field_row_tail(out, end);
    return out;
}

// Leaves the third cell open: the control must be appended next, then append_field_row_tail
// called.
void append_field_row_head(std::u16string& out, std::u16string_view marker_text, std::u16string_view label_text) {
    for (std::u16string_view piece :
         {kRowStart, kCell, marker_text, kCellEnd, kCell, label_text, kLabelEnd, kCellEnd, kCell})
        out.append(piece);
}

void append_field_row_tail(std::u16string& out, std::u16string_view end) {
    out.append(kCellEnd).append(end);
}

namespace {

// Only value is encoded. The other arguments must already be valid markup, and extra must bring
// its own leading space.
std::u16string input_with(std::u16string_view cls, std::u16string_view id, std::u16string_view name,
                          std::u16string_view sizes, std::u16string_view value, std::u16string_view extra) {
    std::u16string out = u"<input class=\"";
    out.append(cls).append(u"\" type=\"text\" id=\"").append(id).append(u"\" name=\"").append(name);
    out.append(u"\" ").append(sizes).append(u" value=\"");
    out.append(shared::HTMLEncode(value)).append(u"\"").append(extra).append(u">");
    return out;
}

}  // namespace

std::u16string text_input(std::u16string_view cls, std::u16string_view id, std::u16string_view name,
                          std::u16string_view maxlength, std::u16string_view value) {
    return input_with(cls, id, name, u"maxlength=" + std::u16string(maxlength) + u" size=40", value, {});
}

std::u16string input_markup(std::u16string_view cls, std::u16string_view name, std::u16string_view sizes,
                            std::u16string_view value, std::u16string_view extra) {
    // A name may carry a page's suffix (BuildTelephone's HTMLNameDifferentiator).
    const std::u16string encoded_name = shared::HTMLEncode(name);
    return input_with(cls, encoded_name, encoded_name, sizes, value, extra);
}

// Commas and bars are not escaped, so neither argument should contain them. Adding "town" and
// "Town" appends "town,Town|", with the bar kept after the last entry.
void MandatoryList::add(std::u16string_view field, std::u16string_view label_text) {
    text_.append(field).append(u",").append(label_text).append(u"|");
}

// Has a side effect: call it once per field and in display order, since a second call would list
// the field twice.
std::u16string_view mark(const Masks& masks, MandatoryList& list, int16_t flag, std::u16string_view list_name,
                         std::u16string_view list_label) {
    const bool mandatory = masks.needs(flag);
    if (mandatory) list.add(list_name, list_label);
    return marker(mandatory);
}

}  // namespace contacts::builders
