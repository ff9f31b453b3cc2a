// BuildTelephone: a table for editing one telephone or fax number of a party.
#include "address/builders/choice_rows.h"
#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "address/builders/number_rows.h"
#include "address/builders/page_validator.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"

namespace contacts::builders {

// TelephoneRef is used only for an existing number. AddType selects the lookup code of a new
// number, and in both cases it is also the type handed to the form's type field.
std::u16string BuildTelephone(const AddressContext& c, int32_t TelephoneRef, bool IsNew, int32_t AddType,
                              const std::u16string& IsMain, const std::u16string& sfEmailTypeList,
                              const std::u16string& connectionString, const std::u16string& HTMLNameDifferentiator,
                              bool mainTurnOffTickBoxOption, const Validator& oFormValidatorPassed) {
    using automation::CStr;
    // Has to come before the first GetSingleValue, since the code and the number's parts are read
    // from the database.
    shared::adopt_connection_string(connectionString);
    PageValidator validator(oFormValidatorPassed, u"BuildTelephone");
    // The suffix for the names of the number fields: "2" gives Telephone2, TelephoneStd2 and
    // TelephoneExt2, so that several of these tables can share a page.
    const std::u16string& D = HTMLNameDifferentiator;

    // The number's parts: area code, number, extension and main flag.
    std::u16string code;
    std::vector<std::u16string> parts;
    if (IsNew) {
        // The query text is joined from a fixed string and the decimal form of a 32-bit integer,
        // so no caller's text enters it.
        code = CStr(shared::GetSingleValue(u"SELECT lookup_code FROM lookup WHERE lookup_ref = " +
                                           automation::decimal(AddType)));
        // Gives a new number the same layout as a stored one: "|||Y" splits into three empty parts
        // and "Y", and the code below needs no second case.
        parts = automation::Split(u"|||" + IsMain, u'|');
    } else {
        const std::u16string key = automation::decimal(TelephoneRef);
        // For an existing number the code follows the type stored with it, not AddType.
        code = CStr(shared::GetSingleValue(
            u"SELECT l.lookup_code AS lookup_code FROM lookup l, telephone t WHERE l.lookup_ref = t.type AND "
            u"t.telephone_ref =" +
            key));
        // One query fetches all four parts. Each column is wrapped in isNull because joining a
        // NULL with + normally makes the whole text NULL, which would lose the other parts too.
        parts = automation::Split(
            CStr(shared::GetSingleValue(
                u"SELECT isNull(std_code,'') + '|' + isNull(number,'') + '|' +  isNull(extension,'') + '|' +  "
                u"isNull(main_number,'') FROM telephone WHERE telephone_ref = " +
                key)),
            u'|');
        // A stored row yields at least four parts because the query writes three separators. Fewer
        // means that no row was found, and the indexing below would run past the end.
        if (parts.size() < 4)
            automation::raise(automation::err::SubscriptOutOfRange,
                              u"address.BuildTelephone: no telephone number has the key " + key);
    }
    // Only the first three letters count, in any case, so a code such as "Fax2" is a fax as well.
    // The result affects nothing but the label.
    const bool fax = automation::UCase(automation::Left(code, 3)) == u"FAX";

    std::u16string html = u"<table>\r\n";
    const bool separate = separate_number_fields();
    std::vector<std::u16string> cells;
    if (separate) {
        cells.push_back(
            number_cell(input_markup(u"AnswerYesNo", u"TelephoneStd" + D, u"maxlength=10 size=40 ", parts[0])));
        cells.push_back(
            number_cell(input_markup(u"AnswerDateTime", u"Telephone" + D, u"maxlength=18 size=40 ", parts[1])));
    } else {
        cells.push_back(number_cell(input_markup(u"AnswerDateTime", u"Telephone" + D, u"maxlength=18 size=40 ",
                                                 joined_number(parts[0], parts[1]))));
    }
    auto extension =
        extension_cells(input_markup(u"AnswerYesNo", u"TelephoneExt" + D, u"maxlength=10 size=40 ", parts[2]));
    cells.insert(cells.end(), extension.begin(), extension.end());
    const std::u16string number_label = fax ? label(u"Fax", separate ? u"Fax STD/Number:" : u"Fax:")
                                            : label(u"Telephone", separate ? u"Tel STD/Number:" : u"Telephone:");
    // The opening and closing texts differ only in line breaks, so the layout setting changes the
    // white space around the nested table and not its structure.
    html += row(label_cell(number_label) + number_table(cells, separate ? kNumberCellOnItsLine : kNumberCellInline,
                                                        separate ? kNumberTableEndOnItsLine : kNumberTableEndInline),
                kFlushRowEnd);

    if (mainTurnOffTickBoxOption) {
        // No default-number row: the number is posted as the default.
        html += validator.hidden(u"main" + D, u"Y") + u"\r\n";
        // No type choice is drawn in this branch, so the type is posted from a hidden field
        // instead.
        html += validator.hidden(u"TelType" + D, automation::decimal(AddType)) + u"\r\n";
    } else {
        // This row is opened by hand and stays open, because the type choice below is written into
        // it before the closing tag.
        html += u"<tr>\r\n<td class=\"Text\" align=left>" + label(u"TelephoneDefault", u"Default Number:") +
                u"&nbsp;&nbsp;</td>\r\n <td class=\"Text\" align=left>\r\n";
        // "y" and "Y" both set the flag; an empty part, as for a number with no main flag stored,
        // leaves it off.
        html += main_flag(validator, automation::UCase(parts[3]) == u"Y", u"main", u" ", u"");
        html += u" </td>\r\n";
        html += type_choice(
            c, validator,
            {u"TelType", sfEmailTypeList, AddType, false, u"", u"PhoneType", u"Telephone Type", std::nullopt});
        html += u"</tr>\r\n";
    }
    return html + u"</table>\r\n";
}

}  // namespace contacts::builders
