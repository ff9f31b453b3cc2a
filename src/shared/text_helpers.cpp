#include "shared/text_helpers.h"

#include <optional>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace shared {

using automation::raise;
using automation::err::InvalidCall;

std::u16string HTMLEncode(std::u16string_view text) {
    // A UTF-8 no-break space read as single-byte text (codes 194, 160) is one blank.
    const std::u16string source = automation::Replace(text, u"\u00C2\u00A0", u" ");
    // The walk uses a 16-bit position counter.
    if (source.size() > 32767)
        automation::raise(automation::err::Overflow, u"HTMLEncode handles at most 32767 characters; the text has " +
                                                         automation::decimal(static_cast<int64_t>(source.size())));
    std::u16string out;
    out.reserve(source.size() + source.size() / 4);
    for (char16_t c : source) {
        const int code = automation::Asc(c);
        switch (code) {
            case 34: out += u"&quot;"; break;
            case 38: out += u"&amp;"; break;
            case 60: out += u"&lt;"; break;
            case 62: out += u"&gt;"; break;
            default:
                if (code < 32 || code >= 128) {
                    out += u"&#";
                    out += automation::decimal(code);
                    out += u';';
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::u16string SqlQuote(std::u16string_view text) {
    return automation::Replace(text, u"'", u"''");
}

std::u16string SqlUnquote(std::u16string_view text) {
    return automation::Replace(text, u"''", u"'");
}

std::u16string DigitsOnly(std::u16string_view text) {
    std::u16string digits;
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

std::u16string RepeatToLength(const std::u16string& text, const std::u16string& key) {
    if (key.empty()) raise(InvalidCall, u"RepeatToLength: the key is empty");
    std::u16string repeated;
    repeated.reserve(text.size() + key.size());
    do repeated += key;
    while (repeated.size() <= text.size());
    return repeated;
}

std::u16string PadLeft(const std::u16string& text, const std::u16string& pad, int16_t width) {
    if (text.size() >= static_cast<size_t>(width < 0 ? 0 : width)) return text;
    if (pad.empty()) raise(InvalidCall, u"PadLeft: the pad character is empty");
    std::u16string padded = text;
    while (padded.size() < static_cast<size_t>(width)) padded.insert(0, pad);
    return padded;
}

}  // namespace shared
