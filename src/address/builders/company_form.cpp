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

// Builds an attribute that puts "*" into the element called mark_id while the field holds text and
// empties that element when the field is cleared. The id goes into single-quoted script inside a
// double-quoted attribute without escaping, so it must contain neither kind of quote.
std::u16string key_up_script(std::u16string_view mark_id) {
    const std::u16string id(mark_id);
    return u"onKeyUp=\"if (this.value == '') {document.getElementById('" + id +
           u"').innerHTML='';} else {document.getElementById('" + id + u"').innerHTML='*';}\"";
}

// The span starts empty and is filled by key_up_script, which finds it by id. Both must therefore
// get the same mark_id.
std::u16string mark_span(std::u16string_view mark_id) {
    return u"         <span id=\"" + std::u16string(mark_id) + u"\"></span>";
}

// Collects the rows in html while holding the three masks and the validator that the rows share.
// Each row method appends to html, so the order of the calls is the order of the rows on the page.
class CompanyForm {
public:
    // The context is kept by reference, so it must outlive the form.
    CompanyForm(const AddressContext& c, const Validator& v, int16_t details, int16_t mandatory, int16_t locks)
        : c_(c), validator_(v, u"BuildCompany"), details_(details), mandatory_(mandatory), locks_(locks) {}

    // A row is locked by its flag, unless it is mandatory and still empty.
    bool locked(int16_t flag, std::u16string_view value) const {
        // With bit 128 in both locks_ and mandatory_, an empty value gives false and the user can
        // fill it in, while "Acme" gives true. Without the mandatory bit an empty value stays
        // locked.
        return BitIsSet(locks_, flag) && !(BitIsSet(mandatory_, flag) && value.empty());
    }
    // The padlock takes precedence over the asterisk, so a locked mandatory field shows only the
    // padlock.
    std::u16string marker_of(int16_t flag, bool is_locked) const {
        return is_locked ? std::u16string(kPadlock) : std::u16string(marker(BitIsSet(mandatory_, flag)));
    }
    std::u16string type_row(std::u16string_view field, const std::u16string& list, int32_t type,
                            std::u16string_view label_key, std::u16string_view label_default,
                            std::u16string_view mark_id, std::u16string_view hidden_end) {
        // The initialiser is positional. The span takes the place of a fixed marker, because
        // whether the type needs an asterisk depends on what is typed in the field above it.
        return type_choice(c_, validator_,
                           {field, list, type, false, u"", label_key, label_default, mark_span(mark_id), hidden_end});
    }

    // One telephone or fax row and its type.
    struct Number {
        // flag is looked up in all three masks, no_extension_flag only in the details mask. The
        // struct holds views and references, so it must be used while the strings it was built
        // from still exist, as in the direct calls of BuildCompany.
        int16_t flag, no_extension_flag;
        std::u16string_view name, std_name, ext_name;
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
    // Gathers the input cells first, then wraps them in one row with marker and label, and finally
    // adds the type row. separate chooses between two fields, area code and number, and one field
    // holding both.
    void number_rows(const Number& n, bool separate) {
        // Leaving here drops the type row together with the number row.
        if (!BitIsSet(details_, n.flag)) return;
        // Only the number decides whether the row counts as empty; the area code and extension
        // follow its lock.
        const bool is_locked = locked(n.flag, n.number);
        const std::u16string script = key_up_script(n.mark_id);
        // This is a view into script, which therefore has to stay alive until the controls are
        // built.
        const std::u16string_view std_script = n.scripted_std ? std::u16string_view(script) : std::u16string_view();
        std::vector<std::u16string> cells;
        if (separate) {
            cells.push_back(
                number_cell(validator_.control(u"text", n.std_name, n.std_style, n.std_code, is_locked, std_script)));
            // The number itself is written as markup, with the script of the telephone only.
            std::u16string extra = is_locked ? u" readonly" : u"";
            // The leading space matters, because input_markup puts extra directly after the
            // closing quote of the value. A locked telephone gets " readonly", a space and then
            // the script.
            if (n.scripted_std) extra += u" " + script;
            cells.push_back(
                number_cell(input_markup(u"AnswerDateTime", n.name, u"maxlength=18 size=40 ", n.number, extra)));
        } else {
            // With a single field there is one control for both parts, so it shows the joined
            // number and carries the script for telephone and fax alike.
            cells.push_back(number_cell(validator_.control(u"text", n.name, n.one_field_style,
                                                           joined_number(n.std_code, n.number), is_locked, script)));
        }
        // This bit works by exclusion: when set, it removes the extension. For the telephone,
        // details 16 shows the extension and 16 + 512 = 528 hides it.
        if (!BitIsSet(details_, n.no_extension_flag))
            for (auto& e : extension_cells(validator_.control(u"text", n.ext_name,
                                                              separate ? n.ext_two_field_style : n.ext_one_field_style,
                                                              n.extension, is_locked)))
                cells.push_back(std::move(e));
        html += row(cell(marker_of(n.flag, is_locked)) +
                        label_cell(label(n.label_key, separate ? n.two_field_label : n.one_field_label)) +
                        number_table(cells),
                    kFlushRowEnd);
        // The type row uses the same mark_id as the script above, which ties the typed number to
        // the asterisk beside its type.
        html += type_row(n.type_field, n.type_list, n.type, n.type_label_key, n.type_label_default, n.mark_id, u"");
    }

    // The organisation's type, status and head count rows: every piece on its own line.
    void detail_row(int16_t mandatory_flag, bool is_locked, std::u16string_view label_key,
                    std::u16string_view label_default, std::u16string_view control) {
        const std::u16string_view open = u"    <td class=\"Text\">\r\n", close = u"    </td>\r\n";
        const std::u16string mark = is_locked ? u"        " + std::u16string(kPadlock)
                                              : std::u16string(marker(BitIsSet(mandatory_, mandatory_flag)));
        std::u16string out = u"<tr>\r\n";
        out.append(open).append(mark).append(u"\r\n").append(close);
        out.append(open).append(label(label_key, label_default)).append(u"&nbsp;&nbsp;\r\n").append(close);
        // Nothing is added between the control and the closing tag, so a line end there has to
        // come with the control.
        out.append(open).append(control).append(close).append(u"</tr>\r\n");
        html += out;
    }
    std::u16string list_or_locked(bool is_locked, std::u16string_view locked_name, std::u16string_view value,
                                  const std::u16string& list, int32_t selected, std::u16string_view select_name) {
        // The locked form shows the value's text under a name different from the select's, so the
        // read-only text is not submitted as if it were a chosen key.
        if (is_locked) return validator_.control(u"text", locked_name, u"class=\"AnswerText\"", value, true);
        // The list builder returns a Variant that is Empty when no option matches, hence the
        // conversion before it is joined to the markup.
        return automation::text_or_empty(
            AddressDropDownList(c_, list, selected, std::u16string(select_name), false, u"", u""));
    }

    // Written by the row methods and directly by BuildCompany; append only, never assign.
    std::u16string html;
    const AddressContext& c_;
    PageValidator validator_;
    // A bit need not mean the same row in each mask: the status row is 2048 in details_ but 4 in
    // mandatory_ and locks_.
    int16_t details_, mandatory_, locks_;
};

}  // namespace

// Writes the rows in a fixed order: name, e-mail, telephone, fax, parent, type, status and head
// count. Locks come from readonlybitwise; the incoming Readonly locks no row here and is only
// normalised and handed back.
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
    // Must come before the e-mail row, which may replace the normalised value.
    Readonly = normalised_readonly(Readonly);
    shared::adopt_connection_string(connectionString);

    // The name row is always shown.
    const bool name_locked = form.locked(128, sfCompanyName);
    // The asterisk is fixed and does not depend on the mandatory mask; bit 128 of that mask
    // matters only for the lock.
    form.html +=
        field_row(name_locked ? kPadlock : std::u16string_view(u"*"),
                  label(u"Update", u"CompanyNameLabel", u"Company/Organisation Name:"),
                  form.validator_.control(u"text", u"CompanyName", u"class=\"AnswerText\" maxlength=40 size=40",
                                          sfCompanyName, name_locked),
                  kFlushRowEnd);

    // The details mask is passed in here, so the block below tests no bit of its own, unlike the
    // number rows.
    const bool email_offered = email_rows_offered(IsUpdate, Override, u"globalEmailUpd", sfCustom, detailsbitwise);
    if (email_offered) {
        const bool email_locked = form.locked(256, sfEmail);
        form.html += field_row(form.marker_of(256, email_locked), label(u"Email", u"Email:"),
                               form.validator_.control(u"text", u"Email", u"class=\"AnswerText\" maxlength=200 size=40",
                                                       sfEmail, email_locked, key_up_script(u"emailtype_mandatory")),
                               kFlushRowEnd);
        // Only a locked e-mail row changes Readonly; locks on other rows leave the normalised
        // value alone.
        if (email_locked) Readonly = u" ReadOnly";
        // The mark id has to match the one given to key_up_script above, so that typing an address
        // marks its type as required.
        form.html += form.type_row(u"EmailType", sfEmailTypeList, sfEmailType, u"EmailType", u"Email Type",
                                   u"emailtype_mandatory", u"\r\n");
    }

    // One setting governs both telephone and fax; each then still needs its own details bit, 16 or
    // 32.
    if (rows_offered(IsUpdate, Override, u"globalTeleUpd")) {
        // Read once so that both numbers get the same layout.
        const bool separate = separate_number_fields();
        form.number_rows({16,
                          512,
                          u"Telephone",
                          u"TelephoneStd",
                          u"TelephoneExt",
                          sfTelSTD,
                          sfTelNo,
                          sfTelExt,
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
                          sfTelephoneTypeList,
                          sfTelephoneType,
                          u"TelephoneType",
                          u"Telephone Type"},
                         separate);
        // Details 48 shows both numbers with extensions; 48 + 8 = 56 takes away the fax extension
        // only.
        form.number_rows({32,
                          8,
                          u"Fax",
                          u"FaxStd",
                          u"FaxExt",
                          sfFaxSTD,
                          sfFaxNo,
                          sfFaxExt,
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
                          sfFaxTypeList,
                          sfFaxType,
                          u"FaxType",
                          u"Fax Type"},
                         separate);
    }

    // showParent must be exactly 1; another non-zero value hides the row. The name is shown locked
    // whatever the lock mask says.
    if (BitIsSet(detailsbitwise, 64) && showParent == 1) {
        form.html += u"<tr>\r\n   <td class=\"Text\">\r\n   " + std::u16string(kPadlock) +
                     u"\r\n   </td>\r\n   <td class=\"Text\">\r\n" + label(u"OrgParentTitle", u"Parent") +
                     u"&nbsp;&nbsp;\r\n   </td>\r\n   <td class=\"Text\">\r\n   " +
                     form.validator_.control(u"text", u"parent", u"class=\"AnswerText\"", sfParentName, true) +
                     u"\r\n   </td>\r\n  </tr>\r\n";
    }
    // Stands outside the condition, so the page receives the parent's reference even when the
    // parent row is hidden.
    form.html += form.validator_.hidden(u"parentref", automation::decimal(ParentRef)) + u"\r\n";

    if (BitIsSet(detailsbitwise, 2)) {
        // An empty list leaves nothing to choose from, so the row falls back to the locked text.
        // The exemption for empty mandatory values does not apply here.
        const bool type_locked = sfOrgTypeList.empty() || BitIsSet(readonlybitwise, 2);
        std::u16string control =
            form.list_or_locked(type_locked, u"otype", sfOrgType, sfOrgTypeList, sfOrgTypeRef, u"OrgType");
        if (type_locked) control += u"\r\n";
        form.detail_row(2, type_locked, u"OrgTypeTitle", u"Type", control);
    }
    if (BitIsSet(detailsbitwise, 2048)) {
        // Shown by bit 2048 but locked, and marked mandatory, by bit 4.
        const bool status_locked = sfOrgStsList.empty() || BitIsSet(readonlybitwise, 4);
        form.detail_row(4, status_locked, u"OrgStatusTitle", u"Status",
                        form.list_or_locked(status_locked, u"osts", sfOrgSts, sfOrgStsList, sfOrgStsRef, u"OrgStatus"));
    }
    if (BitIsSet(detailsbitwise, 4096)) {
        // The bit has the opposite sense here: 1024 makes the field editable, and a lock mask of 0
        // locks it.
        const bool count_locked = !BitIsSet(readonlybitwise, 1024);
        // The mandatory bit is 64, which in the details mask belongs to the parent row. A count of
        // zero is written as a number, not left blank.
        form.detail_row(64, count_locked, u"OrgHeadCount", u"Head Count",
                        form.validator_.control(u"text", u"oHeadCount", u"class=\"AnswerText\"",
                                                automation::decimal(iHeadCount), count_locked));
    }
    return form.html;
}

}  // namespace contacts::builders
