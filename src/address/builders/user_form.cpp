// BuildUser: the rows of an individual's personal details.
#include "address/builders/choice_rows.h"
#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "address/builders/number_rows.h"
#include "address/builders/page_validator.h"
#include "address/parties/name_formatting.h"
#include "automation/strings.h"
#include "shared/checks.h"
#include "shared/identifiers.h"
#include "shared/page_settings.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

namespace {

using shared::BitIsSet;
using shared::HTMLEncode;

// A set of fields: which are shown, marked mandatory and locked when they hold a value.
struct FieldSet {
    // All three share one type and are filled by position, so swapping two masks in an initialiser
    // would compile without complaint. The order is shown, mandatory, locked.
    int16_t shown, mandatory, locked;
};

// Values reach the validator's Control as they are: Control encodes them for the markup, once (encoding
// them here as well would show and post back "&amp;" for every "&").
class UserForm {
public:
    // The context is kept as a reference, so the form must not outlive it.
    UserForm(const AddressContext& c, const Validator& v) : c_(c), validator_(v, u"BuildUser") {}

    // An empty value is not locked even when its bit is set, so a missing detail can still be
    // filled in.
    bool locked(const FieldSet& set, int16_t flag, std::u16string_view value) const {
        return BitIsSet(set.locked, flag) && !value.empty();
    }
    // The padlock of a locked field, otherwise the mandatory mark with its indent.
    static std::u16string marker_of(const FieldSet& set, int16_t flag, bool is_locked,
                                    std::u16string_view indent = {}) {
        // The lock takes precedence over the mandatory mark, and the indent is dropped with it
        // because it belongs to the mark only.
        if (is_locked) return std::u16string(kPadlock);
        return std::u16string(indent) + std::u16string(marker(BitIsSet(set.mandatory, flag)));
    }
    // A text field's row through the validator's Control.
    void text_row(const FieldSet& set, int16_t flag, bool is_locked, std::u16string_view name,
                  std::u16string_view style, std::u16string_view value, std::u16string_view label_key,
                  std::u16string_view label_default, std::u16string_view indent = {}) {
        // The same is_locked picks the marker and makes the control read-only, so the padlock
        // cannot appear beside an editable field.
        html += field_row(marker_of(set, flag, is_locked, indent), label(label_key, label_default),
                          validator_.control(u"text", name, style, value, is_locked), kFlushRowEnd);
    }
    // Returns its markup where text_row appends, so the caller must add the result to html. The
    // last argument is the text that ends a hidden type field.
    std::u16string type_row(std::u16string_view field, const std::u16string& list, int32_t type,
                            std::u16string_view prefix, std::u16string_view label_key,
                            std::u16string_view label_default, std::u16string_view type_marker,
                            std::u16string_view hidden_end) {
        return type_choice(c_, validator_,
                           {field, list, type, false, prefix, label_key, label_default, type_marker, hidden_end});
    }

    // One telephone or fax row, and its type.
    struct Number {
        // The members are views and references into the arguments of BuildUser. An object of this
        // type is meant for the one call it is passed to and must not be stored.
        int16_t flag;
        std::u16string_view name, std_name, ext_name;
        const std::u16string &std_code, &number, &extension;
        std::u16string_view label_key, one_field_label, two_field_label;
        std::u16string_view type_field;
        const std::u16string& type_list;
        int32_t type;
        std::u16string_view type_label_key, type_label_default;
    };
    void number_rows(const FieldSet& set, const Number& n, bool separate) {
        // Leaving here drops the type row as well, so a type does not appear without its number.
        if (!BitIsSet(set.shown, n.flag)) return;
        // The number alone decides the lock for all of its fields. When it is empty, the area code
        // and extension stay editable even if they hold values.
        const bool is_locked = locked(set, n.flag, n.number);
        std::vector<std::u16string> cells;
        if (separate) {
            cells.push_back(number_cell(validator_.control(
                u"text", n.std_name, u"class=\"AnswerYesNo\" maxlength=10 size=40", n.std_code, is_locked)));
            cells.push_back(number_cell(validator_.control(
                u"text", n.name, u"class=\"AnswerDateTime\" maxlength=18 size=40", n.number, is_locked)));
        } else {
            // The joined text is made from the raw parts and handed to Control once, in keeping
            // with the encoding rule above.
            cells.push_back(
                number_cell(validator_.control(u"text", n.name, u"class=\"AnswerDateTime\" maxlength=18 size=40",
                                               joined_number(n.std_code, n.number), is_locked)));
        }
        // The loop keeps the returned vector alive until it ends, so its strings can be moved out
        // instead of copied.
        for (auto& e : extension_cells(validator_.control(
                 u"text", n.ext_name, u"class=\"AnswerYesNo\" maxlength=10 size=40", n.extension, is_locked)))
            cells.push_back(std::move(e));
        html += row(cell(marker_of(set, n.flag, is_locked)) +
                        label_cell(label(n.label_key, separate ? n.two_field_label : n.one_field_label)) +
                        number_table(cells),
                    kFlushRowEnd);
        // The hidden type of a number is not followed by a line break, unlike the e-mail type's.
        html += type_row(n.type_field, n.type_list, n.type, u"", n.type_label_key, n.type_label_default, u"         *",
                         u"");
    }

    // The title, the forenames and the surname; the surname is always shown and always marked mandatory.
    void name_rows(const FieldSet& main, const std::u16string& title, const std::u16string& forename,
                   const std::u16string& surname) {
        if (BitIsSet(main.shown, 2))
            text_row(main, 2, locked(main, 2, title), u"Title", kShortField, title, u"Title", u"Title:");
        if (BitIsSet(main.shown, 4))
            text_row(main, 4, locked(main, 4, forename), u"Forename", kNameField, forename, u"Forename",
                     u"Forename(s):");
        const bool surname_locked = locked(main, 128, surname);
        html += field_row(surname_locked ? kPadlock : std::u16string_view(u"*"), label(u"Surname", u"Surname:"),
                          validator_.control(u"text", u"Surname", kNameField, surname, surname_locked), kFlushRowEnd);
    }

    // The salutation and the honours of the second field set; both lock with the forenames.
    void salutation_rows(const FieldSet& second, const std::u16string& forename, const std::u16string& salutation,
                         const std::u16string& honours, int16_t editable_if_empty) {
        if (BitIsSet(second.shown, 1024))
            text_row(second, 1024, locked(second, 1024, forename), u"Salutation", kNameField, salutation, u"Salutation",
                     u"Salutation:");
        if (BitIsSet(second.shown, 2048)) {
            const bool editable_while_empty = BitIsSet(editable_if_empty, 2048) && HTMLEncode(honours).empty();
            text_row(second, 2048, locked(second, 2048, forename) && !editable_while_empty, u"Honours", kNameField,
                     honours, u"Honours", u"Honours:");
        }
    }

    // The date of birth and the gender.
    void birth_and_gender_rows(const FieldSet& main, const std::u16string& dob, const std::u16string& gender) {
        if (BitIsSet(main.shown, 64))
            text_row(main, 64, locked(main, 64, dob), u"DOB",
                     u"class=\"AnswerMoney\" type=\"text\" maxlength=11 size=11", dob, u"DOB", u"Date Of Birth:");
        if (!BitIsSet(main.shown, 8)) return;
        const bool gender_locked = locked(main, 8, gender);
        std::u16string control;
        if (!gender_locked)
            control = gender_radios(gender);
        else if (gender == u"M")
            control = male_label() + validator_.hidden(u"Gender", u"M");
        else if (gender == u"F")
            control = female_label() + validator_.hidden(u"Gender", u"F");
        html += field_row(marker_of(main, 8, gender_locked), label(u"Gender", u"Gender:"), control, kFlushRowEnd);
    }

    // The e-mail row and its type; a locked e-mail makes Readonly " ReadOnly".
    void email_rows(const FieldSet& main, const std::u16string& email, int32_t type, const std::u16string& type_list,
                    std::u16string& Readonly) {
        const bool email_locked = locked(main, 256, email);
        text_row(main, 256, email_locked, u"Email", u"class=\"AnswerText\" type=\"text\" maxlength=200 size=40", email,
                 u"Email", u"Email:", u"   ");
        if (email_locked) Readonly = u" ReadOnly";
        html += type_row(u"EmailType", type_list, type, u"WWW", u"EmailType", u"Email Type", u"   *", u"\r\n");
    }

    static constexpr std::u16string_view kShortField = u"class=\"AnswerYesNo\" type=\"text\" maxlength=40 size=4";
    static constexpr std::u16string_view kNameField = u"class=\"AnswerText\" type=\"text\" maxlength=40 size=40";

    // Rows appear in the order in which they are appended, so the order of calls in BuildUser is
    // the order on the page.
    std::u16string html;
    const AddressContext& c_;
    PageValidator validator_;
};

}  // namespace

std::u16string BuildUser(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate,
                         std::u16string& Readonly, const std::u16string& sfTitle, const std::u16string& sfForename,
                         const std::u16string& sfSurname, const std::u16string& sfDOB, const std::u16string& sfGender,
                         const std::u16string& sfEmail, const std::u16string& sfTelSTD, const std::u16string& sfTelNo,
                         const std::u16string& sfTelExt, const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
                         const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override, int32_t sfEmailType,
                         const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
                         const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                         const std::u16string& sfFaxTypeList, const std::u16string& sfNINumber, bool sfCustom,
                         const std::u16string& connectionString, std::u16string& sSalutation,
                         const std::u16string& sHonours, int16_t iAlternateMandBitwise, int16_t iAlternateViewBitwise,
                         int16_t iAlternateROBitwise, int16_t iEditableIfEmptybitwise, bool IsPortal,
                         const Validator& oFormValidatorPassed) {
    UserForm form(c, oFormValidatorPassed);
    Readonly = normalised_readonly(Readonly);
    shared::adopt_connection_string(connectionString);

    const FieldSet main{detailsbitwise, mandatorybitwise, readonlybitwise};
    const FieldSet second{iAlternateViewBitwise, iAlternateMandBitwise, iAlternateROBitwise};
    form.name_rows(main, sfTitle, sfForename, sfSurname);
    if (sSalutation.empty())
        sSalutation = shared::SqlQuote(parties::GetSalutationName(sfTitle, sfSurname, sfForename, sHonours,
                                                                  parties::GetInitials(sfForename), u""));
    form.salutation_rows(second, sfForename, sSalutation, sHonours, iEditableIfEmptybitwise);
    form.birth_and_gender_rows(main, sfDOB, sfGender);

    // The e-mail rows: always for a new person, on an update when the site or the page asks.
    if (email_rows_offered(IsUpdate, Override, IsPortal ? u"globalPortalEmailUpd" : u"globalEmailUpd", sfCustom,
                           detailsbitwise))
        form.email_rows(main, sfEmail, sfEmailType, sfEmailTypeList, Readonly);
    if (BitIsSet(main.shown, 512))
        form.text_row(main, 512, form.locked(main, 512, sfNINumber), u"NINumber",
                      u"class=\"AnswerText\" maxlength=40 size=40", sfNINumber, u"NiNumber", u"NI Number:");

    // The telephone and fax block: always for a new person, on an update when the site or the page asks.
    if (rows_offered(IsUpdate, Override, u"globalTeleUpd")) {
        const bool separate = separate_number_fields();
        form.number_rows(main,
                         {16, u"Telephone", u"TelephoneStd", u"TelephoneExt", sfTelSTD, sfTelNo, sfTelExt, u"Telephone",
                          u"Telephone:", u"Tel STD/Number:", u"TelephoneType", sfTelephoneTypeList, sfTelephoneType,
                          u"TelephoneType", u"Telephone Type"},
                         separate);
        form.number_rows(main,
                         {32, u"Fax", u"FaxStd", u"FaxExt", sfFaxSTD, sfFaxNo, sfFaxExt, u"Fax", u"Fax:",
                          u"Fax STD/Number:", u"FaxType", sfFaxTypeList, sfFaxType, u"FaxType", u"Fax Type"},
                         separate);
    }
    return form.html;
}

}  // namespace contacts::builders
