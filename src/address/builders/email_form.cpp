// BuildEmail: the rows of one e-mail address.
#include "address/builders/choice_rows.h"
#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "address/builders/page_validator.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/debug_convention.h"
#include "shared/labels.h"
#include "shared/page_settings.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

// Adds the address, its type and the default flag to html, in that order, inside a guarded call
// that reports failures through c.LastError. NoMain replaces the default choice with a fixed "N",
// whatever Main says.
std::u16string BuildEmail(const AddressContext& c, const std::u16string& sfEmail, bool Main, bool Readonly,
                          int32_t sfEmailType, const std::u16string& sfEmailTypeList, bool NoMain,
                          bool sfContainsBoolean, const std::u16string& sfContainsLookupType,
                          const std::u16string& connectionString, const Validator& oFormValidatorPassed) {
    using automation::Variant;
    // Named so that it lasts until the function returns; an unnamed object would be destroyed at
    // the end of this line, before any label is fetched.
    const shared::LabelModeOnce label_mode;
    PageValidator validator(oFormValidatorPassed, u"BuildEmail");
    // The values the method worked with, never the connection string.
    auto values = [&] {
        // Turns a flag into text by way of a Variant, because the list below is joined from
        // strings.
        auto word = [](bool b) { return automation::CStr(Variant(b)); };
        return u"sfEmail: " + sfEmail + u"\r\nMain: " + word(Main) + u"\r\nReadOnly: " + word(Readonly) +
               u"\r\nsfEmailType: " + automation::decimal(sfEmailType) + u"\r\nsfEmailTypeList: " + sfEmailTypeList +
               u"\r\nNoMain: " + word(NoMain) + u"\r\nsfContainsBoolean: " + word(sfContainsBoolean) +
               u"\r\nsfContainsLookupType: " + sfContainsLookupType + u"\r\n";
    };
    // Puts the error's number text first, then the values on the lines after it.
    auto describe = [&](const automation::Error& e) { return shared::error_number_text(e) + u"\r\n" + values(); };
    std::u16string html;
    // html is declared outside the guarded body, so rows added before an error are still there for
    // the callback that returns it.
    return shared::trap_to_last_error(
        c.LastError, describe, [&] { return html; },
        [&] {
            shared::adopt_connection_string(connectionString);

            // The address, locked with a padlock when read-only.
            const std::u16string lock = Readonly ? std::u16string(kPadlock) + u" " : std::u16string();
            // The padlock sits inside the label cell. This form has no marker column, which is why
            // the type below is asked for without a marker, as a two-cell row.
            html += row(label_cell(lock + label(u"Email", u"Email:")) +
                            cell(validator.control(u"text", u"Email",
                                                   u"class=\"AnswerText\" type=\"text\" maxlength=200 size=40", sfEmail,
                                                   Readonly)),
                        kFlushRowEnd);

            // Its type.
            html += type_choice(c, validator,
                                {u"EmailType", sfEmailTypeList, sfEmailType, sfContainsBoolean, sfContainsLookupType,
                                 u"EmailType", u"Email Type", std::nullopt});

            // Whether it is the default address.
            if (NoMain) {
                // The form still submits a value for "main" when the user is offered no choice.
                html += validator.hidden(u"main", u"N") + u"\r\n";
            } else {
                // Used for both cells of the row, so the label and the flag get the same left
                // alignment.
                const std::u16string_view open = u" <td class=\"Text\" align=left>";
                html +=
                    row(std::u16string(open) + label(u"EmailDefault", u"Default Email:") + u"&nbsp;&nbsp;</td>\r\n" +
                            cell(u"\r\n" + main_flag(validator, Main, u"main", u" ", u""), open),
                        kFlushRowEnd);
            }

            // Reached when all rows were built without an error, so LastError can hold these
            // values after a success too; text in it does not by itself mean failure.
            if (shared::writing_diagnostics()) c.LastError = values();
            return html;
        });
}

}  // namespace contacts::builders
