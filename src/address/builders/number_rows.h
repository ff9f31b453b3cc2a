// The parts every builder shares for a telephone or fax number: the nested table of its control cell
// (number cells, then the extension label and field), the radio buttons of a gender, and the site's
// choice of one field or two for area code and number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contacts::builders {

// The opening of a number row's control cell: on a line of its own, or with the table right after it.
inline constexpr std::u16string_view kNumberCellOnItsLine = u"   <td class=\"Text\">\r\n";
inline constexpr std::u16string_view kNumberCellInline = u"   <td class=\"Text\">";
// The closing of the nested table: on a line of its own, or with the cell's end right after it.
inline constexpr std::u16string_view kNumberTableEndOnItsLine = u"        </table>\r\n";
inline constexpr std::u16string_view kNumberTableEndInline = u"        </table>";

// "                <td class=\"Text\" align=left>" + content + "</td>": a number field's cell.
std::u16string number_cell(std::u16string_view content);
// The extension's label cell and its field's cell.
std::vector<std::u16string> extension_cells(std::u16string_view field);
// The control cell of a number row: open, the nested table with the cells (each on its line), the
// table's end and "   </td>".
std::u16string number_table(const std::vector<std::u16string>& cells, std::u16string_view open = kNumberCellOnItsLine,
                            std::u16string_view table_end = kNumberTableEndOnItsLine);

// Whether the site shows area code and number as two fields ("globalTelNoDisp" not 0).
bool separate_number_fields();
// Area code, a blank and number, trimmed: the one-field form of a number.
std::u16string joined_number(std::u16string_view std_code, std::u16string_view number);

// The page's Readonly argument as the forms write it back: " ReadOnly" for "readonly" in any case with
// blanks around it, "" for anything else.
std::u16string normalised_readonly(const std::u16string& Readonly);
// Whether rows are offered: always for a new record, on an update when the page overrides or the site
// setting (a 16-bit integer) is 1. The setting is read only when it decides.
bool rows_offered(bool IsUpdate, bool Override, std::u16string_view setting);
// The e-mail rows: offered as above, except that a custom layout also needs flag 256 of the details.
bool email_rows_offered(bool IsUpdate, bool Override, std::u16string_view setting, bool sfCustom,
                        int16_t detailsbitwise);

// The two radio buttons of a gender, the one of sfGender ("M" or "F", letter case counting) checked.
std::u16string gender_radios(std::u16string_view sfGender);
// The labels of the two genders.
std::u16string male_label();
std::u16string female_label();

}  // namespace contacts::builders
