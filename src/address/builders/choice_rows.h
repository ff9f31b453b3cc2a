// The two choices every builder offers the same way: the type of a field (a drop-down of lookup
// values, or a hidden field when there is nothing to choose) and a main flag (a ticked image or an
// unticked check box).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "address/address_context.h"
#include "address/builders/page_validator.h"

namespace contacts::builders {

struct TypeChoice {
    std::u16string_view field;      // name of the hidden field and of the select element
    const std::u16string& list;     // lookup keys offered
    int32_t type;                   // the current type's key
    bool contains;                  // code filter direction
    std::u16string_view prefix;     // code filter prefix; empty: none
    std::u16string_view label_key;  // label in area "General"
    std::u16string_view label_default;
    std::optional<std::u16string_view> marker;  // marker cell content; none: a two-cell row
    std::u16string_view hidden_end = u"\r\n";   // what follows the hidden field
};

// The hidden field with the decimal type when the list is empty or the type is below 1; otherwise
// a row of the marker, the label and AddressDropDownList, closed with "  </tr>".
std::u16string type_choice(const AddressContext& c, PageValidator& validator, const TypeChoice& choice);

// A main flag that is set: indent + the ticked image, then the hidden field name = "Y" (such a form
// offers no way to clear it). One that is not: indent + an unticked check box with box_attributes
// (e.g. a class) before its id.
std::u16string main_flag(PageValidator& validator, bool is_main, std::u16string_view name, std::u16string_view indent,
                         std::u16string_view box_attributes);

}  // namespace contacts::builders
