/*
 * Assembles the markup of a number row from the inside out: number_cell and extension_cells wrap
 * finished input markup in cells, and number_table puts those cells into a nested table inside the
 * row's control cell. Text passed in as content or field is written as it stands, so it must
 * already be valid markup. A builder asks separate_number_fields first and uses joined_number when
 * the answer is no. The remaining functions decide whether contact rows appear and write the
 * gender choice. No state is kept here between calls.
 */
#include "address/builders/number_rows.h"

#include "address/builders/form_rows.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/checks.h"
#include "shared/db_helpers.h"

namespace contacts::builders {

std::u16string number_cell(std::u16string_view content) {
    std::u16string out = u"                <td class=\"Text\" align=left>";
    out.append(content).append(u"</td>");
    return out;
}

std::vector<std::u16string> extension_cells(std::u16string_view field) {
    return {u"                <td class=\"Text\" align=center>&nbsp;" + label(u"Extension", u"Ext:") + u"&nbsp;</td>",
            u"                <td class=\"Text\" align=right>" + std::u16string(field) + u"</td>"};
}

// The closing td is written here but the opening one comes from the open argument, so a caller's
// own opening text has to contain it.
std::u16string number_table(const std::vector<std::u16string>& cells, std::u16string_view open,
                            std::u16string_view table_end) {
    std::u16string out(open);
    out += u"        <table border=0 cellpadding=0 cellspacing=0 width=100%>\r\n            <tr>\r\n";
    for (const auto& c : cells) out.append(c).append(u"\r\n");
    out.append(u"            </tr>\r\n").append(table_end).append(u"   </td>\r\n");
    return out;
}

bool separate_number_fields() {
    return automation::CInt(shared::GetConfigSetting(u"globalTelNoDisp", 1)) != 0;
}

std::u16string joined_number(std::u16string_view std_code, std::u16string_view number) {
    // Trimming removes the joining blank when one part is empty: "" and "555" give "555".
    return automation::Trim(std::u16string(std_code) + u" " + std::u16string(number));
}

std::u16string normalised_readonly(const std::u16string& Readonly) {
    // The result begins with a blank so that it can directly follow another attribute in a tag.
    return automation::LCase(automation::Trim(Readonly)) == u"readonly" ? u" ReadOnly" : u"";
}

bool rows_offered(bool IsUpdate, bool Override, std::u16string_view setting) {
    // Only 1 offers the rows on an update. A setting of 2 does not, whereas separate_number_fields
    // accepts any value other than 0.
    return !IsUpdate || Override || automation::CInt(shared::GetConfigSetting(std::u16string(setting), 1)) == 1;
}

bool email_rows_offered(bool IsUpdate, bool Override, std::u16string_view setting, bool sfCustom,
                        int16_t detailsbitwise) {
    const bool offered = rows_offered(IsUpdate, Override, setting);
    // Without a custom layout the flag is not looked at, so a missing bit 256 does not hide the
    // rows.
    return offered && !(sfCustom && !shared::BitIsSet(detailsbitwise, 256));
}

// Kept apart from the radio buttons because BuildUser shows a locked gender as this text alone.
std::u16string male_label() {
    return label(u"GenderMale", u"Male");
}

std::u16string female_label() {
    return label(u"GenderFemale", u"Female");
}

std::u16string gender_radios(std::u16string_view sfGender) {
    auto radio = [&](std::u16string_view value) {
        // Both buttons share one name, which makes the browser treat them as a group with at most
        // one checked.
        std::u16string out = u"<input class=\"AnswerCheckbox\" type=\"radio\" id=\"Gender\" name=\"Gender\" value=\"";
        out.append(value).append(u"\"").append(sfGender == value ? u" checked" : u"").append(u"> ");
        return out;
    };
    return radio(u"M") + male_label() + u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + radio(u"F") + female_label();
}

}  // namespace contacts::builders
