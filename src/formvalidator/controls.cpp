// The markup the validator writes, and the registration of the read-only and hidden values in it.
#include <optional>

#include "automation/convert.h"
#include "automation/strings.h"
#include "formvalidator/form_validator.h"
#include "shared/text_helpers.h"

namespace formvalidator {

using shared::HTMLEncode;

namespace {

// The text of attribute name='...' in markup: from after the apostrophe to the next apostrophe not
// preceded by a backslash; nothing when the attribute is not there.
std::optional<std::u16string> quoted_attribute(std::u16string_view markup, std::u16string_view attribute) {
    std::u16string opening = u" " + std::u16string(attribute) + u"='";
    size_t start = markup.find(opening);
    if (start == std::u16string_view::npos) return std::nullopt;
    start += opening.size();
    for (size_t end = start; end < markup.size(); ++end)
        if (markup[end] == u'\'' && markup[end - 1] != u'\\') return std::u16string(markup.substr(start, end - start));
    return std::nullopt;  // never closed
}

}  // namespace

std::u16string FormValidator::FormGuid() const {
    // Encoded because IsValid sets sFormGuid from the posted text; a real identifier is unchanged.
    return u"<input type=\"hidden\" name=\"FormGuid\" value=\"" + HTMLEncode(sFormGuid) + u"\"/>";
}

void FormValidator::Readonly(const std::u16string& sName, const std::u16string& sValue, bool bReadonlyQuery) {
    if (bReadonlyQuery) readonly_.Add(sName, sValue);
}

void FormValidator::Remove(const std::u16string& sName, const std::u16string& sValue) {
    readonly_.Remove(sName, sValue);
}

std::u16string FormValidator::Hidden(const std::u16string& sName, const std::u16string& sId,
                                     const std::u16string& sValue) {
    readonly_.Add(sName, sValue);
    return u"<input type=\"hidden\" name=\"" + HTMLEncode(sName) + u"\" id=\"" + HTMLEncode(sId) + u"\" value=\"" +
           HTMLEncode(sValue) + u"\"/>";
}

std::u16string FormValidator::Control(const std::u16string& sType, const std::u16string& sName,
                                      const std::u16string& sId, const std::u16string& sStyle, const Variant& sValue,
                                      bool bReadonlyQuery, bool bChecked, const std::u16string& sAdditional) {
    std::u16string value = automation::text_or_empty(sValue);
    const std::u16string type = automation::LCase(sType);
    const bool text = type == u"text" || type == u"textarea";
    const bool choice = type == u"radio" || type == u"checkbox";
    std::u16string lock, checked, companion;
    if (bReadonlyQuery && text) {
        lock = u" readonly ";
        readonly_.Add(sName, value);
    } else if (bReadonlyQuery && choice) {
        // A disabled control is not posted, so a hidden companion carries a ticked one's value.
        lock = u" disabled ";
        if (bChecked && (sType == u"radio" || sType == u"checkbox")) {
            const std::u16string name = sName + u"_" + sType;
            companion =
                u"<input type=\"hidden\" name=\"" + HTMLEncode(name) + u"\" value=\"" + HTMLEncode(value) + u"\"/>";
            readonly_.Add(name, value);
        }
    }
    // Editable or locked, a box is ticked as asked; only a locked one needs the companion.
    if (choice && bChecked) checked = u" checked ";
    value = HTMLEncode(value);
    // The registered names stay as the browser posts them; the markup carries them encoded.
    const std::u16string name = HTMLEncode(sName), id = HTMLEncode(sId);
    if (type == u"text")
        return u"<input type=\"text\" name=\"" + name + u"\" id=\"" + id + u"\" " + sStyle + lock + u" value=\"" +
               value + u"\" " + sAdditional + u"/>";
    if (type == u"textarea")
        return u"<textarea name=\"" + name + u"\" id=\"" + id + u"\" " + sStyle + lock + u" " + sAdditional + u">" +
               value + u"</textarea>";
    if (choice)
        return u"<input type=\"" + type + u"\" name=\"" + name + u"\" id=\"" + id + u"\" " + sStyle + lock +
               u" value=\"" + value + u"\" " + checked + u" " + sAdditional + u"/>" + companion;
    return {};
}

void FormValidator::ReadOnlyForHidden(const std::u16string& sControl) {
    auto name = quoted_attribute(sControl, u"name");
    auto value = quoted_attribute(sControl, u"value");
    if (name && value) readonly_.Add(*name, *value);
}

}  // namespace formvalidator
