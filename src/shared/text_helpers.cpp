#include "shared/text_helpers.h"

#include <array>
#include <optional>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "base/html_escape.h"
#include "database/quoted_text.h"

namespace shared {

using automation::raise;
using automation::err::InvalidCall;
using base::escape_runs;
using base::EscapeSet;
using base::EscapeWriter;

namespace {

// A UTF-8 no-break space read as single-byte text (codes 194, 160) is one blank.
constexpr std::u16string_view kMisreadNoBreakSpace = u"\u00C2\u00A0";

// The replacement of text[at], a character HTMLEncode does not copy as it is; how many it used.
size_t encode_one(std::u16string_view text, size_t at, EscapeWriter& out) {
    // The single-byte codes of the first 256 characters, the common ones on the site, asked of Asc once.
    static const std::array<int, 256> latin1_codes = [] {
        std::array<int, 256> codes{};
        for (int c = 0; c < 256; ++c) codes[c] = automation::Asc(static_cast<char16_t>(c));
        return codes;
    }();
    const char16_t c = text[at];
    if (c == kMisreadNoBreakSpace[0] && text.substr(at, 2) == kMisreadNoBreakSpace) {
        out.append(u' ');
        return 2;
    }
    const int code = c < 256 ? latin1_codes[c] : automation::Asc(c);
    switch (code) {
        case 34: out.append(u"&quot;"); break;
        case 38: out.append(u"&amp;"); break;
        case 60: out.append(u"&lt;"); break;
        case 62: out.append(u"&gt;"); break;
        default:
            if (code < 32 || code >= 128)
                out.append_reference(static_cast<unsigned>(code));
            else
                out.append(c);  // no single-byte form (63): left as it is
    }
    return 1;
}

}  // namespace

// Printable ASCII other than the markup characters is its own single-byte code: copied in runs.
std::u16string HTMLEncode(std::u16string_view text) {
    // The walk uses a 16-bit position counter; the limit applies to the text after the blank replacement.
    if (text.size() > 32767) {
        size_t pairs = 0;
        for (size_t at = text.find(kMisreadNoBreakSpace); at != std::u16string_view::npos;
             at = text.find(kMisreadNoBreakSpace, at + 2))
            ++pairs;
        if (text.size() - pairs > 32767)
            automation::raise(automation::err::Overflow,
                              u"HTMLEncode handles at most 32767 characters; the text has " +
                                  automation::decimal(static_cast<int64_t>(text.size() - pairs)));
    }
    return escape_runs(text, EscapeSet::MarkupControlsAndNonAscii, encode_one);
}

std::u16string SqlQuote(std::u16string_view text) {
    return db::escape_apostrophes(text);
}

std::u16string SqlUnquote(std::u16string_view text) {
    return db::unescape_apostrophes(text);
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
