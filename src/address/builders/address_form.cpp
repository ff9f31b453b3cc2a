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

// A key field as text into out, without a new string for the whole numbers keys are.
void key_text(const automation::Variant& field, std::u16string& out) {
    out.clear();
    if (field.type() == automation::VarType::Long)
        automation::append_decimal(out, field.as_long());
    else
        out = automation::CStr(field);
}

// The form's state while its rows are written, one method per step of the form.
class AddressForm {
public:
    AddressForm(const AddressContext& c, const Validator& v, int16_t details, int16_t mandatory)
        : c_(c), validator_(v, u"BuildAddress"), masks_{details, mandatory} {}

    // 1. The two settings (after the connection, which the caller adopts first).
    void read_settings() {
        paf_ = automation::CBool(shared::GetConfigSetting(u"globalEnablePaf", 4));
        display_editable_ = automation::CInt(shared::GetConfigSetting(u"globalDisplayAsReadOnly", 1)) == 1;
    }

    // 2. The postcode-lookup prompt.
    void paf_prompt() {
        if (!paf_) return;
        html_ += row(cell(u"\r\n" +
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
    void display_name_row(const std::u16string& value) {
        if (!masks_.shows(kDisplayName)) {
            html_ += validator_.hidden(u"DisplayName", value);
            return;
        }
        // The list names it by a label of its own.
        const std::u16string list_label =
            masks_.needs(kDisplayName) ? label(u"DisplayName", u"Display Name:") : std::u16string();
        html_ += field_row(mark(masks_, mandatory_, kDisplayName, u"DisplayName", list_label),
                           label(u"Display Name", u"Display Name:"),
                           validator_.control(u"text", u"DisplayName", u"class=\"AnswerText\" maxlength=40 size=40",
                                              value, !display_editable_),
                           kRowEnd);
    }
    void text_field_row(const AddressField& field, const std::u16string& value) {
        if (field.flag != 0 && !masks_.shows(field.flag)) {
            if (field.carried) html_ += validator_.hidden(field.list_name, value);
            return;
        }
        const std::u16string text = label(field.label_key, field.label_default);
        const std::u16string control = text_input(field.cls, field.id, field.list_name, field.maxlength, value);
        if (field.flag == 0) {
            // Address line 1: always shown, always mandatory, with a marker cell of its own.
            mandatory_.add(field.list_name, text);
            html_ += row(u"   <td class=\"Text\">*</td>\r\n" + label_cell(text) + cell(control), kRowEnd);
        } else {
            html_ += field_row(mark(masks_, mandatory_, field.flag, field.list_name, text), text, control, kRowEnd);
        }
    }

    // 4. The country list, pre-selecting the "UK" country when no country is given.
    void country_list(std::u16string& country_ref) {
        if (!masks_.shows(kCountryList)) return;
        if (country_ref.empty()) country_ref = automation::CStr(shared::GetSingleValue(std::u16string(kUkCountry)));
        db::Connection connection = shared::OpenConnection();
        db::Recordset countries = connection.Execute(kCountries);
        if (!countries.EOF()) country_row(countries, country_ref);
        countries.Close();
        connection.Close();
    }

    // 5. The location type.
    void location_type(const std::u16string& list, int32_t type) {
        html_ += type_choice(c_, validator_,
                             {u"LocType", list, type, false, u"", u"LocType", u"Location Type", u"         *"});
    }

    // 6. The main location.
    void main_location(const std::u16string& main, bool show) {
        if (!show) {
            html_ += validator_.hidden(u"main_loc", main) + u"\r\n";
            return;
        }
        html_ += field_row(
            u"         ", label(u"MainLocation", u"Main Location:"),
            main_flag(validator_, automation::UCase(main) == u"Y", u"main_loc", u"     ", u"class=\"AnswerCheckBox\" "),
            kRowEnd);
    }

    // 7. The comments.
    void comments(const std::u16string& value) {
        if (!masks_.shows(kComments)) return;
        const std::u16string text = label(u"LocationComments", u"Comments:");
        html_ += row(cell(mark(masks_, mandatory_, kComments, u"Comm", text)) +
                         label_cell(text, u"   <td class=\"Text\" valign=\"top\">") +
                         cell(u"\r\n       <textarea rows=\"4\" class=\"AnswerText\" id=\"Comm\" name=\"Comm\">" +
                              shared::HTMLEncode(value) + u"</textarea>\r\n"),
                     kFlushRowEnd);
    }

    // 8. The owner, the link and the mandatory-field list.
    void owner_and_list(const std::u16string& entity_type, int32_t sys_ref, int32_t loc_ref) {
        using automation::decimal;
        html_ += validator_.hidden(u"EntityType", entity_type) + u"\r\n";
        html_ += validator_.hidden(u"SysRef", decimal(sys_ref)) + u"\r\n";
        html_ += validator_.hidden(u"LocRef", decimal(loc_ref)) + u"\r\n";
        html_ += validator_.hidden(u"AddValidate", mandatory_.text()) + u"\r\n";
    }

    // 9. The postcode-lookup script.
    void paf_script_block(const std::u16string& prefix) {
        if (paf_) html_ += paf_script(c_, prefix);
    }

    std::u16string take_html() { return std::move(html_); }

private:
    // The country row: the list goes straight into the form between the halves of its row, and each
    // option is written into it in place; lfd and lr are read by position, without name lookups.
    void country_row(db::Recordset& countries, const std::u16string& country_ref) {
        const std::u16string text = label(u"Country", u"Country");
        const std::u16string_view marker_text = mark(masks_, mandatory_, kCountryList, u"Cref", text);
        append_field_row_head(html_, marker_text, text);
        html_.append(u"     <select name=\"Cref\" id=\"Cref\" class=\"AnswerText\">");
        if (!masks_.needs(kCountryList))
            html_.append(u"<option value=\"-1\">")
                .append(label(u"NoCountryList", u"[Not Specified]"))
                .append(u"</option>");
        // The pieces of an option as views: their lengths are not counted again for every row.
        constexpr std::u16string_view option = u"<option value=\"", selected = u"\" selected>", plain = u"\">",
                                      option_end = u"</option>\r\n";
        shared::WebTextList names(u"Lookup");
        std::u16string key, converted;  // reused from row to row
        for (; !countries.EOF(); countries.MoveNext()) {
            key_text(countries.Field(1), key);
            html_.append(option).append(key).append(key == country_ref ? selected : plain);
            const automation::Variant& description = countries.Field(0);
            // A description that is not text is converted.
            names.append(html_, key,
                         description.is_string()
                             ? std::u16string_view(description.as_string())
                             : std::u16string_view(converted = automation::text_or_empty(description)));
            html_.append(option_end);
        }
        html_.append(u"     </select>");
        append_field_row_tail(html_, kRowEnd);
    }

    const AddressContext& c_;
    PageValidator validator_;
    const Masks masks_;
    MandatoryList mandatory_;
    bool paf_ = false, display_editable_ = false;
    std::u16string html_;
};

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
    const shared::LabelModeOnce label_mode;
    AddressForm form(c, oFormValidatorPassed, detailsbitwise, mandatorybitwise);
    shared::adopt_connection_string(connectionString);
    form.read_settings();
    form.paf_prompt();
    form.display_name_row(sfDisplayName);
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
    for (const auto& [field, value] : fields) form.text_field_row(field, value);
    form.country_list(sfCountryRef);
    form.location_type(sfAddressTypeList, sfDefaultAddrssType);
    form.main_location(sfMain, sfShowMain);
    form.comments(sfComments);
    form.owner_and_list(sfEntityType, sfSysRef, sfLocRef);
    form.paf_script_block(sfPafPrefix);
    return form.take_html();
}

}  // namespace contacts::builders
