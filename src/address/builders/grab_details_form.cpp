// BuildGrabDetails: a short form asking for the personal details that are still missing.
#include "address/builders/choice_rows.h"
#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "address/builders/number_rows.h"
#include "address/builders/page_validator.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/checks.h"
#include "shared/identifiers.h"
#include "shared/page_settings.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

namespace {

using shared::BitIsSet;

// Every field this form shows is mandatory.
constexpr std::u16string_view kMarker = u"         *";

// A value counts as empty when it is "" or "false" in any letter case.
bool is_empty(std::u16string_view value) {
    // Nothing is trimmed before the test, so a single blank or " false" counts as a value, and a
    // field that is wanted only while empty is then left out.
    return value.empty() || automation::UCase(value) == u"FALSE";
}

// A mask pair: fields to show, and fields to show only while empty.
struct Wanted {
    // Both masks use the same flag numbers. A bit in only_empty narrows the same bit in shown and
    // has no effect when that bit is absent from shown.
    int16_t shown, only_empty;
    bool asks(int16_t flag, bool value_empty) const {
        // With shown 6 and only_empty 4, flag 2 is asked whatever the value, flag 4 is asked only
        // while its value is empty, and flag 8 is not asked at all.
        return BitIsSet(shown, flag) && !(BitIsSet(only_empty, flag) && !value_empty);
    }
};

// Serves the fields that have one plain control. Telephone and fax go through number_rows instead,
// because their control cell is a nested table that brings its own td.
std::u16string field(std::u16string_view label_key, std::u16string_view label_default, std::u16string_view control) {
    return field_row(kMarker, label(label_key, label_default), control, kFlushRowEnd);
}

// Returns the number's row followed by the choice of its type. The three values go into plain
// input markup, so the validator is only handed on to type_choice.
std::u16string number_rows(const AddressContext& c, PageValidator& validator, std::u16string_view name,
                           std::u16string_view std_name, std::u16string_view ext_name, const std::u16string& std_code,
                           const std::u16string& number, const std::u16string& extension, std::u16string_view label_key,
                           std::u16string_view one_field_label, std::u16string_view two_field_label,
                           std::u16string_view type_field, const std::u16string& type_list, int32_t type,
                           std::u16string_view type_label_key, std::u16string_view type_label_default) {
    // Asked once and kept, so that the number of input cells and the wording of the label cannot
    // disagree within one row.
    const bool separate = separate_number_fields();
    std::vector<std::u16string> cells;
    if (separate) {
        cells.push_back(number_cell(input_markup(u"AnswerYesNo", std_name, u"maxlength=10 size=40 ", std_code)));
        // This field name is used in both layouts but carries different content: the number alone
        // here, area code and number together in the one-field layout. Code that reads the posted
        // form has to know which layout was shown.
        cells.push_back(number_cell(input_markup(u"AnswerDateTime", name, u"maxlength=18 size=40 ", number)));
    } else {
        // Area code "0123" and number "456789" appear as "0123 456789". The length limit of 18
        // then covers both parts and the blank between them, and no area code field is written.
        cells.push_back(number_cell(
            input_markup(u"AnswerDateTime", name, u"maxlength=18 size=40 ", joined_number(std_code, number))));
    }
    // The extension cells are appended last because number_table writes the cells from left to
    // right in the order of the vector.
    auto extension_field = extension_cells(input_markup(u"AnswerYesNo", ext_name, u"maxlength=10 size=40 ", extension));
    cells.insert(cells.end(), extension_field.begin(), extension_field.end());
    std::u16string out =
        row(cell(kMarker) + label_cell(label(label_key, separate ? two_field_label : one_field_label)) +
                number_table(cells),
            kFlushRowEnd);
    // The type choice is added after the number's row is closed, so it does not end up inside the
    // nested table.
    return out + type_choice(c, validator,
                             {type_field, type_list, type, false, u"", type_label_key, type_label_default, kMarker});
}

}  // namespace

// The two mask pairs are separate sets, so one flag number can stand for two fields: 2 is the
// title in the first pair and the salutation in the second. The numbers also differ from
// BuildUser, which uses 128 for the surname and 256 for the e-mail address where this form has
// them the other way round. A mask made for one form therefore cannot be handed to the other.
automation::Variant BuildGrabDetails(
    const AddressContext& c, int16_t detailsbitwise, int16_t emptybitwise, const std::u16string& sfTitle,
    const std::u16string& sfForename, const std::u16string& sfSurname, const std::u16string& sfDOB,
    const std::u16string& sfGender, const std::u16string& sfEmail, const std::u16string& sfTelSTD,
    const std::u16string& sfTelNo, const std::u16string& sfTelExt, const std::u16string& sfFaxSTD,
    const std::u16string& sfFaxNo, const std::u16string& sfFaxExt, const std::u16string& sfNINumber,
    int32_t sfEmailType, const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
    const std::u16string& sfTelephoneTypeList, int32_t sfFaxType, const std::u16string& sfFaxTypeList,
    const std::u16string& connectionString, const std::u16string& sfSalutation, const std::u16string& sfHonours,
    int16_t detailsbitwise1, int16_t emptybitwise1, const Validator& oFormValidatorPassed) {
    shared::adopt_connection_string(connectionString);
    // An empty validator reference is accepted here. A request for the title alone is served
    // without one, while a request for the e-mail row raises the error.
    PageValidator validator(oFormValidatorPassed, u"BuildGrabDetails");
    const Wanted main{detailsbitwise, emptybitwise}, second{detailsbitwise1, emptybitwise1};
    std::u16string html;

    if (main.asks(2, is_empty(sfTitle)))
        html += field(u"Title", u"Title:", input_markup(u"AnswerYesNo", u"Title", u"maxlength=40 size=4", sfTitle));
    if (main.asks(4, is_empty(sfForename)))
        html += field(u"Forename", u"Forename(s):",
                      input_markup(u"AnswerText", u"Forename", u"maxlength=40 size=40", sfForename));
    if (main.asks(256, is_empty(sfSurname)))
        html +=
            field(u"Surname", u"Surname:", input_markup(u"AnswerText", u"Surname", u"maxlength=40 size=40", sfSurname));
    if (second.asks(2, is_empty(sfSalutation)))
        html += field(u"Salutation", u"Salutation:",
                      input_markup(u"AnswerText", u"salutation", u"maxlength=40 size=40", sfSalutation));
    if (second.asks(4, is_empty(sfHonours)))
        html +=
            field(u"Honours", u"Honours:", input_markup(u"AnswerText", u"Honours", u"maxlength=40 size=40", sfHonours));
    // The format hint is joined to the input's markup, so both share the control cell and the hint
    // needs no row of its own.
    if (main.asks(64, is_empty(sfDOB)))
        html += field(u"DOB", u"Date Of Birth:",
                      input_markup(u"AnswerMoney", u"DOB", u"maxlength=11 size=11", sfDOB) + u" " +
                          label(u"DOBMask", u"(dd-mmm-yyyy)"));
    // With an empty gender neither button starts checked, so the user has to make a choice.
    if (main.asks(8, is_empty(sfGender))) html += field(u"Gender", u"Gender:", gender_radios(sfGender));
    // One flag governs both the address and its type. The type is shown whenever the address is
    // asked for, even if sfEmailType already holds a value.
    if (main.asks(128, is_empty(sfEmail))) {
        html += field(u"Email", u"Email:",
                      validator.control(u"text", u"Email", u"class=\"AnswerText\" maxlength=200 size=40", sfEmail,
                                        true));  // Control encodes it, once
        html += type_choice(
            c, validator,
            {u"EmailType", sfEmailTypeList, sfEmailType, false, u"WWW", u"EmailType", u"Email Type", u"   *"});
    }
    if (main.asks(2048, is_empty(sfNINumber)))
        html += field(u"NiNumber", u"NI Number:",
                      input_markup(u"AnswerText", u"NINumber", u"maxlength=10 size=10", sfNINumber));
    // Only the number itself is tested. A record with an area code or an extension but no number
    // is still asked for, and the parts it has are filled in.
    if (main.asks(16, is_empty(sfTelNo)))
        html += number_rows(c, validator, u"Telephone", u"TelephoneStd", u"TelephoneExt", sfTelSTD, sfTelNo, sfTelExt,
                            u"Telephone", u"Telephone:", u"Tel STD/Number:", u"TelephoneType", sfTelephoneTypeList,
                            sfTelephoneType, u"TelephoneType", u"Telephone Type");
    // The fax number counts as empty only as "" or exactly "FALSE".
    if (main.asks(32, sfFaxNo.empty() || sfFaxNo == u"FALSE"))
        html += number_rows(c, validator, u"Fax", u"FaxStd", u"FaxExt", sfFaxSTD, sfFaxNo, sfFaxExt, u"Fax", u"Fax:",
                            u"Fax STD/Number:", u"FaxType", sfFaxTypeList, sfFaxType, u"FaxType", u"Fax Type");
    // An Empty Variant tells the caller that nothing needs asking, which is distinct from a
    // Variant that holds text.
    if (html.empty()) return automation::Variant();
    return automation::Variant(std::move(html));
}

}  // namespace contacts::builders
