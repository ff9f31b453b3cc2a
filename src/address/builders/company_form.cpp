// BuildCompany: the rows of an organisation's details.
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

// Returns an onKeyUp attribute that keeps the type's mark in step with the number or e-mail typed
// beside it: an emptied field clears the mark, any other value, even one space, writes "*". The id
// goes unescaped into single-quoted script inside a double-quoted attribute, so it must contain
// neither kind of quote.
std::u16string key_up_script(std::u16string_view mark_id) {
    const std::u16string id(mark_id);
    return u"onKeyUp=\"if (this.value == '') {document.getElementById('" + id +
           u"').innerHTML='';} else {document.getElementById('" + id + u"').innerHTML='*';}\"";
}

// The target of key_up_script: both must be given the same id, or the script has no element to
// write to. The span starts empty, and the browser fills it on a key press.
std::u16string mark_span(std::u16string_view mark_id) {
    return u"         <span id=\"" + std::u16string(mark_id) + u"\"></span>";
}

// Gathers the rows of one organisation in html, in the order the row methods are called. Three bit
// masks steer it: details_ picks the rows, mandatory_ the required marks and locks_ the read-only
// fields. BuildCompany makes one form per call and decides there whether the e-mail, telephone and
// parent rows appear; the other optional rows test details_ themselves.
class CompanyForm {
public:
    CompanyForm(const AddressContext& c, const Validator& v, int16_t details, int16_t mandatory, int16_t locks)
        : c_(c), validator_(v, u"BuildCompany"), details_(details), mandatory_(mandatory), locks_(locks) {}

    // A row is locked by its flag, unless it is mandatory and still empty.
    bool locked(int16_t flag, std::u16string_view value) const {
        // With bit 256 in both masks, an empty e-mail stays editable so that it can be filled in,
        // while one with text is locked. Without the mandatory bit, the empty one is locked too.
        return BitIsSet(locks_, flag) && !(BitIsSet(mandatory_, flag) && value.empty());
    }
    // The padlock takes precedence over the mandatory mark, so a locked row never shows that it is
    // required.
    std::u16string marker_of(int16_t flag, bool is_locked) const {
        return is_locked ? std::u16string(kPadlock) : std::u16string(marker(BitIsSet(mandatory_, flag)));
    }
    std::u16string type_row(std::u16string_view field, const std::u16string& list, int32_t type,
                            std::u16string_view label_key, std::u16string_view label_default,
                            std::u16string_view mark_id, std::u16string_view hidden_end) {
        // No code filter is used: the direction is false and the prefix empty. The span text is a
        // temporary that the choice refers to by view; it lasts until type_choice returns, so the
        // choice must not be kept longer.
        return type_choice(c_, validator_,
                           {field, list, type, false, u"", label_key, label_default, mark_span(mark_id), hidden_end});
    }

    // One telephone or fax row and its type.
    struct Number {
        // One flag picks the row in details_, marks it in mandatory_ and locks it in locks_. The
        // second flag works the other way round: when set in details_, it removes the extension.
        int16_t flag, no_extension_flag;
        std::u16string_view name, std_name, ext_name;
        // These are references to the strings given to BuildCompany, and the other texts are
        // views, so a Number is meant to last just for the number_rows call it is built for.
        const std::u16string &std_code, &number, &extension;
        std::u16string_view label_key, one_field_label, two_field_label;
        std::u16string_view one_field_style, std_style, ext_one_field_style, ext_two_field_style;
        std::u16string_view mark_id;
        bool scripted_std;  // the area code field fills the type's mark too
        std::u16string_view type_field;
        const std::u16string& type_list;
        int32_t type;
        std::u16string_view type_label_key, type_label_default;
    };
    // Adds the number row and then its type row. Without the flag in details_ both are left out,
    // and not even the type's hidden field is written.
    void number_rows(const Number& n, bool separate) {
        if (!BitIsSet(details_, n.flag)) return;
        // The number alone decides the lock, and the area code and extension follow it. A
        // mandatory row with an area code but no number therefore stays editable as a whole.
        const bool is_locked = locked(n.flag, n.number);
        const std::u16string script = key_up_script(n.mark_id);
        // A view into the local script, which must outlive the control call below.
        const std::u16string_view std_script = n.scripted_std ? std::u16string_view(script) : std::u16string_view();
        std::vector<std::u16string> cells;
        if (separate) {
            cells.push_back(
                number_cell(validator_.control(u"text", n.std_name, n.std_style, n.std_code, is_locked, std_script)));
            // The number itself is written as markup, with the script of the telephone only; a locked
            // one is registered like every other read-only value.
            if (is_locked) validator_.readonly(n.name, n.number);
            // The leading spaces separate these attributes from each other, since they are joined
            // as plain text.
            std::u16string extra = is_locked ? u" readonly" : u"";
            if (n.scripted_std) extra += u" " + script;
            cells.push_back(
                number_cell(input_markup(u"AnswerDateTime", n.name, u"maxlength=18 size=40 ", n.number, extra)));
        } else {
            // With a single field the area code and number are shown joined, and the script is
            // attached for telephone and fax alike.
            cells.push_back(number_cell(validator_.control(u"text", n.name, n.one_field_style,
                                                           joined_number(n.std_code, n.number), is_locked, script)));
        }
        // The test is inverted: a set bit hides the extension. For the telephone, details 16 shows
        // it and 528 (16 + 512) does not.
        if (!BitIsSet(details_, n.no_extension_flag))
            for (auto& e : extension_cells(validator_.control(u"text", n.ext_name,
                                                              separate ? n.ext_two_field_style : n.ext_one_field_style,
                                                              n.extension, is_locked)))
                cells.push_back(std::move(e));
        html += row(cell(marker_of(n.flag, is_locked)) +
                        label_cell(label(n.label_key, separate ? n.two_field_label : n.one_field_label)) +
                        number_table(cells),
                    kFlushRowEnd);
        // The type row follows the number even when the number is locked; the lock is not passed
        // on to it. The empty last argument means that nothing follows the type's field when it is
        // hidden.
        html += type_row(n.type_field, n.type_list, n.type, n.type_label_key, n.type_label_default, n.mark_id, u"");
    }

    // The telephone row and its type, then the fax row and its type.
    void telephone_rows(const std::u16string& std_code, const std::u16string& number, const std::u16string& extension,
                        int32_t type, const std::u16string& type_list, bool separate) {
        // The values are matched to the fields of Number by position. Many neighbours are of the
        // same text type, so two swapped entries would still compile and put a name, label or
        // style in the wrong place.
        number_rows({16,
                     512,
                     u"Telephone",
                     u"TelephoneStd",
                     u"TelephoneExt",
                     std_code,
                     number,
                     extension,
                     u"Telephone",
                     u"Telephone:",
                     u"Tel STD/Number:",
                     u"class=\"AnswerDateTime\" type=\"text\" maxlength=18 size=40",
                     u"class=\"AnswerYesNo\" type=\"text\" maxlength=10 size=40",
                     u"class=\"AnswerYesNo\" maxlength=10 size=40",
                     u"class=\"AnswerYesNo\" type=\"text\" maxlength=10 size=40",
                     u"telephonetype_mandatory",
                     true,
                     u"TelephoneType",
                     type_list,
                     type,
                     u"TelephoneType",
                     u"Telephone Type"},
                    separate);
    }
    void fax_rows(const std::u16string& std_code, const std::u16string& number, const std::u16string& extension,
                  int32_t type, const std::u16string& type_list, bool separate) {
        // Same order of values as for the telephone, with flag 32 and the extension hidden by 8:
        // details 32 shows the extension, 40 does not. The false entry leaves the key-up script
        // off the fax fields when area code and number are separate.
        number_rows({32,
                     8,
                     u"Fax",
                     u"FaxStd",
                     u"FaxExt",
                     std_code,
                     number,
                     extension,
                     u"Fax",
                     u"Fax:",
                     u"Fax STD/Number:",
                     u"class=\"AnswerDateTime\" maxlength=18 size=40",
                     u"class=\"AnswerYesNo\" maxlength=10 size=40",
                     u"class=\"AnswerYesNo\" maxlength=10 size=40",
                     u"class=\"AnswerYesNo\" maxlength=10 size=40",
                     u"faxtype_mandatory",
                     false,
                     u"FaxType",
                     type_list,
                     type,
                     u"FaxType",
                     u"Fax Type"},
                    separate);
    }

    // The organisation's type, status and head count rows: every piece on its own line.
    void detail_row(int16_t mandatory_flag, bool is_locked, std::u16string_view label_key,
                    std::u16string_view label_default, std::u16string_view control) {
        // The closing cell tag is appended straight after the control, so the control has to bring
        // its own final line break if the tag is to start a new line.
        const std::u16string_view open = u"    <td class=\"Text\">\r\n", close = u"    </td>\r\n";
        // Takes the lock as the caller worked it out, since these rows do not use locked(): being
        // mandatory and empty does not reopen them.
        const std::u16string mark = is_locked ? u"        " + std::u16string(kPadlock)
                                              : std::u16string(marker(BitIsSet(mandatory_, mandatory_flag)));
        std::u16string out = u"<tr>\r\n";
        out.append(open).append(mark).append(u"\r\n").append(close);
        out.append(open).append(label(label_key, label_default)).append(u"&nbsp;&nbsp;\r\n").append(close);
        out.append(open).append(control).append(close).append(u"</tr>\r\n");
        html += out;
    }
    std::u16string list_or_locked(bool is_locked, std::u16string_view locked_name, std::u16string_view value,
                                  const std::u16string& list, int32_t selected, std::u16string_view select_name) {
        // The two forms post under different names: a locked type is the text field "otype", an
        // editable one the select "OrgType". Code reading the form must tell them apart.
        if (is_locked) return validator_.control(u"text", locked_name, u"class=\"AnswerText\"", value, true);
        return automation::text_or_empty(
            AddressDropDownList(c_, list, selected, std::u16string(select_name), false, u"", u""));
    }

    // The name row, always shown.
    void name_row(const std::u16string& name) {
        // Flag 128 matters in locks_ and mandatory_ but not in details_. An editable name gets "*"
        // even when its mandatory bit is clear; that bit just keeps an empty name from being
        // locked.
        const bool name_locked = locked(128, name);
        html += field_row(name_locked ? kPadlock : std::u16string_view(u"*"),
                          label(u"Update", u"CompanyNameLabel", u"Company/Organisation Name:"),
                          validator_.control(u"text", u"CompanyName", u"class=\"AnswerText\" maxlength=40 size=40",
                                             name, name_locked),
                          kFlushRowEnd);
    }

    // The e-mail row and its type; a locked e-mail makes Readonly " ReadOnly".
    void email_rows(const std::u16string& email, int32_t type, const std::u16string& type_list,
                    std::u16string& Readonly) {
        // Does not test details_; BuildCompany has already decided that the row is offered.
        const bool email_locked = locked(256, email);
        html += field_row(marker_of(256, email_locked), label(u"Email", u"Email:"),
                          validator_.control(u"text", u"Email", u"class=\"AnswerText\" maxlength=200 size=40", email,
                                             email_locked, key_up_script(u"emailtype_mandatory")),
                          kFlushRowEnd);
        // Changes the caller's string, not this form: the telephone and fax rows go by their own
        // bits in locks_. An editable e-mail leaves the value BuildCompany normalised.
        if (email_locked) Readonly = u" ReadOnly";
        html += type_row(u"EmailType", type_list, type, u"EmailType", u"Email Type", u"emailtype_mandatory", u"\r\n");
    }

    // The parent row (its flag and showParent 1), then the parent's key, always.
    void parent_rows(bool shown, const std::u16string& parent_name, int32_t parent_ref) {
        if (shown) {
            // The parent's name is shown for information: it has a padlock and a read-only field
            // whatever the masks say.
            html += u"<tr>\r\n   <td class=\"Text\">\r\n   " + std::u16string(kPadlock) +
                    u"\r\n   </td>\r\n   <td class=\"Text\">\r\n" + label(u"OrgParentTitle", u"Parent") +
                    u"&nbsp;&nbsp;\r\n   </td>\r\n   <td class=\"Text\">\r\n   " +
                    validator_.control(u"text", u"parent", u"class=\"AnswerText\"", parent_name, true) +
                    u"\r\n   </td>\r\n  </tr>\r\n";
        }
        // Written even when the row is hidden, so the submitted form still carries the parent's
        // key.
        html += validator_.hidden(u"parentref", automation::decimal(parent_ref)) + u"\r\n";
    }

    // The organisation's type, status and head count.
    void type_row_of_organisation(const std::u16string& type, const std::u16string& list, int32_t selected) {
        if (!BitIsSet(details_, 2)) return;
        // An empty list leaves nothing to choose from, so the current type is shown as locked text
        // even when its lock bit is clear.
        const bool type_locked = list.empty() || BitIsSet(locks_, 2);
        std::u16string control = list_or_locked(type_locked, u"otype", type, list, selected, u"OrgType");
        if (type_locked) control += u"\r\n";
        detail_row(2, type_locked, u"OrgTypeTitle", u"Type", control);
    }
    void status_row(const std::u16string& status, const std::u16string& list, int32_t selected) {
        // The row is picked by 2048 in details_ but locked and marked by 4 in the other two masks.
        // Details 2048 with locks 4 shows a padlock and the status as text; with locks 0 and a
        // filled list it shows the drop-down.
        if (!BitIsSet(details_, 2048)) return;
        const bool status_locked = list.empty() || BitIsSet(locks_, 4);
        detail_row(4, status_locked, u"OrgStatusTitle", u"Status",
                   list_or_locked(status_locked, u"osts", status, list, selected, u"OrgStatus"));
    }
    void head_count_row(int32_t head_count) {
        if (!BitIsSet(details_, 4096)) return;
        // Here the bit opens the field instead of locking it: locks 0 gives a padlock, locks 1024
        // an editable count.
        const bool count_locked = !BitIsSet(locks_, 1024);
        detail_row(64, count_locked, u"OrgHeadCount", u"Head Count",
                   validator_.control(u"text", u"oHeadCount", u"class=\"AnswerText\"", automation::decimal(head_count),
                                      count_locked));
    }

    std::u16string html;
    // Kept by reference, so the context must outlive the form.
    const AddressContext& c_;
    PageValidator validator_;
    // A bit can mean different things in each mask: 64 is the parent row in details_ but the head
    // count's mark in mandatory_. Check the mask before reusing a number.
    int16_t details_, mandatory_, locks_;
};

}  // namespace

std::u16string BuildCompany(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate,
                            std::u16string& Readonly, const std::u16string& sfCompanyName,
                            const std::u16string& sfEmail, const std::u16string& sfTelSTD,
                            const std::u16string& sfTelNo, const std::u16string& sfTelExt,
                            const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
                            const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override, int32_t sfEmailType,
                            const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
                            const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                            const std::u16string& sfFaxTypeList, bool sfCustom, const std::u16string& sfParentName,
                            int32_t ParentRef, const std::u16string& sfOrgType, const std::u16string& sfOrgTypeList,
                            int32_t sfOrgTypeRef, const std::u16string& sfOrgSts, const std::u16string& sfOrgStsList,
                            int32_t sfOrgStsRef, const std::u16string& connectionString, int32_t showParent,
                            int32_t iHeadCount, const Validator& oFormValidatorPassed) {
    CompanyForm form(c, oFormValidatorPassed, detailsbitwise, mandatorybitwise, readonlybitwise);
    // Must come before email_rows, which may replace the value with " ReadOnly"; normalising later
    // would work on that result instead of the caller's input.
    Readonly = normalised_readonly(Readonly);
    // Adopted before the first row is built, and so before any drop-down of lookup values is made.
    shared::adopt_connection_string(connectionString);

    form.name_row(sfCompanyName);

    const bool email_offered = email_rows_offered(IsUpdate, Override, u"globalEmailUpd", sfCustom, detailsbitwise);
    if (email_offered) form.email_rows(sfEmail, sfEmailType, sfEmailTypeList, Readonly);

    if (rows_offered(IsUpdate, Override, u"globalTeleUpd")) {
        // Read once, so that telephone and fax share one layout within a form.
        const bool separate = separate_number_fields();
        form.telephone_rows(sfTelSTD, sfTelNo, sfTelExt, sfTelephoneType, sfTelephoneTypeList, separate);
        form.fax_rows(sfFaxSTD, sfFaxNo, sfFaxExt, sfFaxType, sfFaxTypeList, separate);
    }

    // Needs bit 64 and showParent equal to exactly 1; any other number hides the row but still
    // writes the key.
    form.parent_rows(BitIsSet(detailsbitwise, 64) && showParent == 1, sfParentName, ParentRef);
    form.type_row_of_organisation(sfOrgType, sfOrgTypeList, sfOrgTypeRef);
    form.status_row(sfOrgSts, sfOrgStsList, sfOrgStsRef);
    form.head_count_row(iHeadCount);
    return form.html;
}

}  // namespace contacts::builders
