// BuildAddress: the rows of the form for one postal address.
#include "address/builders/choice_rows.h"
#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "address/builders/page_validator.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/labels.h"
#include "shared/page_settings.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

namespace {

// Flags of detailsbitwise and mandatorybitwise.
constexpr int16_t kDisplayName = 4, kDifferentiator = 8, kAdd2 = 16, kAdd3 = 32, kTown = 64, kCounty = 128,
                  kCountryText = 256, kPostcode = 512, kCountryList = 1024, kComments = 2048;

constexpr std::u16string_view kUkCountry =
    u"SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref AND "
    u"lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'";
constexpr std::u16string_view kCountries =
    u"SELECT isNull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
    u"l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
    u"l.valid_to > getdate()) ORDER BY l.lookup_full_desc";

// An address field written as a text input: shown by its flag (always when 0), else carried as a
// hidden field or dropped.
struct AddressField {
    int16_t flag;
    std::u16string_view list_name;  // also the input's name
    std::u16string_view id;
    std::u16string_view label_key, label_default;
    std::u16string_view cls, maxlength;
    bool carried;  // a hidden field keeps its value when the field is not shown
};

// The prefix as the text of a single-quoted script literal: characters that would end the literal
// or the script element are escaped, others are unchanged.
std::u16string script_literal_text(std::u16string_view text) {
    std::u16string out;
    for (char16_t ch : text) {
        switch (ch) {
            case u'\\': out += u"\\\\"; break;
            case u'\'': out += u"\\'"; break;
            case u'"': out += u"\\\""; break;
            case u'\r': out += u"\\r"; break;
            case u'\n': out += u"\\n"; break;
            case u'<': out += u"\\x3C"; break;
            case u'>': out += u"\\x3E"; break;
            case u'&': out += u"\\x26"; break;
            case u'\u2028': out += u"\\u2028"; break;
            case u'\u2029': out += u"\\u2029"; break;
            default: out += ch;
        }
    }
    return out;
}

// The inline block that hands the form to the postcode lookup, after the script file on the
// component's first form.
std::u16string paf_script(const AddressContext& c, const std::u16string& prefix) {
    std::u16string out;
    if (c.PafScriptPending) {
        out += u"<script src=\"../common/paf.js\" language=\"JavaScript\" type=\"text/javascript\"></script>\r\n";
        c.PafScriptPending = false;
    }
    out += u"<script onerror=\"null\" language=\"JavaScript\">\r\n";
    out += u"        prefix = '" + script_literal_text(prefix) + u"';\r\n";
    out += u"\r\n";
    out += u"       //get the form object\r\n";
    out += u"        myForm=getFormName(prefix);\r\n";
    out += u"\r\n";
    out += u"        //prepare the address information\r\n";
    out += u"        prepareAddressForPaf('', myForm);\r\n";
    out += u"\r\n";
    out +=
        u"       //setAddressValuesForPaf(prefix, myForm, '', '', '13 The Road', '', '', 'Surbiton', 'Surrey', "
        u"'KT1 2NU', 'Germany');\r\n";
    out += u"       //clearAddressForPaf(prefix, myForm);\r\n";
    out += u"</script>\r\n";
    return out;
}

}  // namespace

std::u16string BuildAddress(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise,
                            const std::u16string& sfDisplayName, const std::u16string& sfDifferentiator,
                            const std::u16string& sfAdd1, const std::u16string& sfAdd2, const std::u16string& sfAdd3,
                            const std::u16string& sfTown, const std::u16string& sfCounty,
                            const std::u16string& sfPostcode, const std::u16string& sfCountry,
                            std::u16string& sfCountryRef, int32_t sfDefaultAddrssType,
                            const std::u16string& sfAddressTypeList, const std::u16string& sfMain, bool sfShowMain,
                            const std::u16string& sfEntityType, int32_t sfSysRef, int32_t sfLocRef,
                            const std::u16string& sfPafPrefix, const std::u16string& sfComments,
                            const std::u16string& connectionString, const Validator& oFormValidatorPassed) {
    using automation::decimal;
    const shared::LabelModeOnce label_mode;
    // 1. The validator, the connection and the two settings.
    PageValidator validator(oFormValidatorPassed, u"BuildAddress");
    shared::adopt_connection_string(connectionString);
    const bool paf = automation::CBool(shared::GetConfigSetting(u"globalEnablePaf", 4));
    const bool display_editable = automation::CInt(shared::GetConfigSetting(u"globalDisplayAsReadOnly", 1)) == 1;
    const Masks masks{detailsbitwise, mandatorybitwise};
    MandatoryList mandatory;
    std::u16string html;

    // 2. The postcode-lookup prompt.
    if (paf) {
        html += row(cell(u"\r\n" +
                             label(u"PAFText",
                                   u"Please enter the house number into address line 1 and the postcode "
                                   u"and click 'find address'.") +
                             u"\r\n" +
                             label(u"PAFButton",
                                   u"<div align=center><input class=\"AnswerButton\" id=\"PafButton\" "
                                   u"name=\"PafButton\" value=\"Find Address\" type=\"Button\" "
                                   u"onclick=\"javascript: openPafWindow(this);\"></div>") +
                             u"\r\n",
                         u"   <td class=\"Text\" colspan=3>"),
                    kRowEnd);
    }

    // 3. The field rows: the display name through the validator, then the text inputs.
    if (masks.shows(kDisplayName)) {
        // The list names it by a label of its own.
        const std::u16string list_label =
            masks.needs(kDisplayName) ? label(u"DisplayName", u"Display Name:") : std::u16string();
        html += field_row(mark(masks, mandatory, kDisplayName, u"DisplayName", list_label),
                          label(u"Display Name", u"Display Name:"),
                          validator.control(u"text", u"DisplayName", u"class=\"AnswerText\" maxlength=40 size=40",
                                            sfDisplayName, !display_editable),
                          kRowEnd);
    } else {
        html += validator.hidden(u"DisplayName", sfDisplayName);
    }
    const struct {
        AddressField field;
        const std::u16string& value;
    } fields[] = {
        {{kDifferentiator, u"Differentiator", u"Differentiator", u"Differentiator", u"Differentiator:", u"AnswerText",
          u"40", true},
         sfDifferentiator},
        {{0, u"Add1", u"Add1", u"Address1", u"Address:", u"AnswerText", u"40", false}, sfAdd1},
        {{kAdd2, u"Add2", u"Add2", u"Address2", u"", u"AnswerText", u"40", true}, sfAdd2},
        {{kAdd3, u"Add3", u"Add3", u"Address3", u"", u"AnswerText", u"40", true}, sfAdd3},
        {{kTown, u"Town", u"Town", u"Town", u"Town", u"AnswerText", u"40", false}, sfTown},
        {{kCounty, u"County", u"County", u"County", u"County", u"AnswerText", u"40", false}, sfCounty},
        {{kPostcode, u"Postcode", u"PostCode", u"PostCode", u"PostCode", u"AnswerMoney", u"15", false}, sfPostcode},
        {{kCountryText, u"Country", u"Country", u"Country", u"Country", u"AnswerText", u"40", false}, sfCountry},
    };
    for (const auto& [field, value] : fields) {
        if (field.flag != 0 && !masks.shows(field.flag)) {
            if (field.carried) html += validator.hidden(field.list_name, value);
            continue;
        }
        const std::u16string text = label(field.label_key, field.label_default);
        const std::u16string control = text_input(field.cls, field.id, field.list_name, field.maxlength, value);
        if (field.flag == 0) {
            // Address line 1: always shown, always mandatory, with a marker cell of its own.
            mandatory.add(field.list_name, text);
            html += row(u"   <td class=\"Text\">*</td>\r\n" + label_cell(text) + cell(control), kRowEnd);
        } else {
            html += field_row(mark(masks, mandatory, field.flag, field.list_name, text), text, control, kRowEnd);
        }
    }

    // 4. The country list, pre-selecting the "UK" country when no country is given.
    if (masks.shows(kCountryList)) {
        if (sfCountryRef.empty()) sfCountryRef = automation::CStr(shared::GetSingleValue(std::u16string(kUkCountry)));
        db::Connection connection = shared::OpenConnection(u"");
        db::Recordset countries = connection.Execute(kCountries);
        if (!countries.EOF()) {
            const std::u16string text = label(u"Country", u"Country");
            const std::u16string_view marker_text = mark(masks, mandatory, kCountryList, u"Cref", text);
            // The list goes straight into the form between the halves of its row, and each option
            // is written into it in place; lfd and lr are read by position, without name lookups.
            append_field_row_head(html, marker_text, text);
            html.append(u"     <select name=\"Cref\" id=\"Cref\" class=\"AnswerText\">");
            if (!masks.needs(kCountryList))
                html.append(u"<option value=\"-1\">")
                    .append(label(u"NoCountryList", u"[Not Specified]"))
                    .append(u"</option>");
            // The pieces of an option as views: their lengths are not counted again for every row.
            constexpr std::u16string_view option = u"<option value=\"", selected = u"\" selected>", plain = u"\">",
                                          option_end = u"</option>\r\n";
            for (; !countries.EOF(); countries.MoveNext()) {
                const std::u16string key = automation::CStr(countries.Field(1));
                html.append(option).append(key).append(key == sfCountryRef ? selected : plain);
                const automation::Variant& description = countries.Field(0);
                std::u16string converted;  // a description that is not text, as text
                shared::append_web_text(html, u"Lookup", key,
                                        description.is_string()
                                            ? std::u16string_view(description.as_string())
                                            : std::u16string_view(converted = automation::text_or_empty(description)));
                html.append(option_end);
            }
            html.append(u"     </select>");
            append_field_row_tail(html, kRowEnd);
        }
        countries.Close();
        connection.Close();
    }

    // 5. The location type.
    html += type_choice(
        c, validator,
        {u"LocType", sfAddressTypeList, sfDefaultAddrssType, false, u"", u"LocType", u"Location Type", u"         *"});

    // 6. The main location.
    if (sfShowMain) {
        html += field_row(u"         ", label(u"MainLocation", u"Main Location:"),
                          main_flag(validator, automation::UCase(sfMain) == u"Y", u"main_loc", u"     ",
                                    u"class=\"AnswerCheckBox\" "),
                          kRowEnd);
    } else {
        html += validator.hidden(u"main_loc", sfMain) + u"\r\n";
    }

    // 7. The comments.
    if (masks.shows(kComments)) {
        const std::u16string text = label(u"LocationComments", u"Comments:");
        html += row(cell(mark(masks, mandatory, kComments, u"Comm", text)) +
                        label_cell(text, u"   <td class=\"Text\" valign=\"top\">") +
                        cell(u"\r\n       <textarea rows=\"4\" class=\"AnswerText\" id=\"Comm\" name=\"Comm\">" +
                             shared::HTMLEncode(sfComments) + u"</textarea>\r\n"),
                    kFlushRowEnd);
    }

    // 8. The owner, the link and the mandatory-field list.
    html += validator.hidden(u"EntityType", sfEntityType) + u"\r\n";
    html += validator.hidden(u"SysRef", decimal(sfSysRef)) + u"\r\n";
    html += validator.hidden(u"LocRef", decimal(sfLocRef)) + u"\r\n";
    html += validator.hidden(u"AddValidate", mandatory.text()) + u"\r\n";

    // 9. The postcode-lookup script.
    if (paf) html += paf_script(c, sfPafPrefix);
    return html;
}

}  // namespace contacts::builders
