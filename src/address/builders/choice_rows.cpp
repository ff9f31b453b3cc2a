/*
 * Renders a field's type and its main flag as HTML, each either as something the user can change
 * or as a fixed value in a hidden field. The validator writes the hidden fields, and
 * AddressDropDownList supplies the select.
 */
#include "address/builders/choice_rows.h"

#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "automation/convert.h"
#include "automation/strings.h"

namespace contacts::builders {

std::u16string type_choice(const AddressContext& c, PageValidator& validator, const TypeChoice& choice) {
    // Either condition suffices: a filled list with type 0 still gives a hidden "0".
    if (choice.list.empty() || choice.type < 1)
        return validator.hidden(choice.field, automation::decimal(choice.type)) + std::u16string(choice.hidden_end);
    // A marker that is present but empty still produces its cell, keeping three columns; only an
    // absent one drops it.
    std::u16string cells = choice.marker ? cell(*choice.marker) : std::u16string();
    cells += label_cell(label(choice.label_key, choice.label_default));
    const automation::Variant list =
        AddressDropDownList(c, choice.list, choice.type, std::u16string(choice.field), choice.contains,
                            std::u16string(choice.prefix), std::u16string());
    cells += cell(automation::text_or_empty(list));
    return row(cells, kRowEnd);
}

std::u16string main_flag(PageValidator& validator, bool is_main, std::u16string_view name, std::u16string_view indent,
                         std::u16string_view box_attributes) {
    std::u16string out(indent);
    if (is_main)
        return out + u"<img src=\"../custom/tickbox_on.gif\" border=0>\r\n" + validator.hidden(name, u"Y") + u"\r\n";
    // Browsers submit nothing for an unticked box, so the receiver gets "Y" or no value.
    out.append(u"<input type=\"checkbox\" ").append(box_attributes).append(u"id=\"").append(name);
    out.append(u"\" name=\"").append(name).append(u"\" value=\"Y\">\r\n");
    return out;
}

}  // namespace contacts::builders
