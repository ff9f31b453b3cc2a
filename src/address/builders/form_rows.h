// The pieces every form builder of the address component is made of: mask tests, label texts, the
// cells and rows of the form table, the padlock of a locked field, the tick box of a main flag and
// the mandatory-field list. Where two builders differ only by a literal (an indent, a row's closing
// tag, a marker), the literal is an argument, so each builder reads like its list of steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace contacts::builders {

// The closing tags of a row: indented for the address form and the type rows, flush for others.
inline constexpr std::u16string_view kRowEnd = u"  </tr>\r\n";
inline constexpr std::u16string_view kFlushRowEnd = u"</tr>\r\n";
// The opening of a plain table cell.
inline constexpr std::u16string_view kCell = u"   <td class=\"Text\">";
// The marker of a locked field.
inline constexpr std::u16string_view kPadlock = u"<img src=\"../custom/padlock.gif\" border=0 title=\"Read Only\">";

// A builder's show mask and mandatory mask. The mandatory mask counts only for shown fields.
struct Masks {
    int16_t shown;
    int16_t mandatory;
    bool shows(int16_t flag) const;
    bool needs(int16_t flag) const;  // shown and mandatory
};

// The wording of a label of the text table (area "General" unless a builder says otherwise),
// inserted unchanged: labels may hold markup.
std::u16string label(std::u16string_view key, std::u16string_view fallback);
std::u16string label(std::u16string_view area, std::u16string_view key, std::u16string_view fallback);

// "*" for a mandatory field, "&nbsp;" for another.
std::u16string_view marker(bool mandatory);

// open + content + "   </td>" + CRLF.
std::u16string cell(std::u16string_view content, std::u16string_view open = kCell);
// A label cell: the label followed by two non-breaking spaces.
std::u16string label_cell(std::u16string_view label_text, std::u16string_view open = kCell);
// "<tr>" + CRLF + the cells + the closing tags.
std::u16string row(std::u16string_view cells, std::u16string_view end);
// The three-cell row of a field: marker, label and control cells.
std::u16string field_row(std::u16string_view marker_text, std::u16string_view label_text, std::u16string_view control,
                         std::u16string_view end);
// The same row in two halves around a control written straight into out between them, so that a
// list of hundreds of options is never copied into a row of its own.
void append_field_row_head(std::u16string& out, std::u16string_view marker_text, std::u16string_view label_text);
void append_field_row_tail(std::u16string& out, std::u16string_view end);

// "<input class=\"cls\" type=\"text\" id=\"id\" name=\"name\" maxlength=N size=40 value=\"...\">", the
// value HTML-encoded.
std::u16string text_input(std::u16string_view cls, std::u16string_view id, std::u16string_view name,
                          std::u16string_view maxlength, std::u16string_view value);
// "<input class=\"cls\" type=\"text\" id=\"name\" name=\"name\" " + sizes + " value=\"...\"" + extra + ">",
// the name and the value HTML-encoded; sizes such as "maxlength=40 size=4", extra such as " readonly".
std::u16string input_markup(std::u16string_view cls, std::u16string_view name, std::u16string_view sizes,
                            std::u16string_view value, std::u16string_view extra = {});

// The mandatory fields of a form in the order they were written: "name,label|" each.
class MandatoryList {
public:
    void add(std::u16string_view field, std::u16string_view label_text);
    const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
};

// The marker of a shown field with flag: "*" when mandatory, which also enters the field in the
// list as list_name with list_label; "&nbsp;" otherwise.
std::u16string_view mark(const Masks& masks, MandatoryList& list, int16_t flag, std::u16string_view list_name,
                         std::u16string_view list_label);

}  // namespace contacts::builders
