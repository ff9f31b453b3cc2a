#include "database/quoted_text.h"

#include "automation/strings.h"

namespace db {

std::u16string escape_apostrophes(std::u16string_view text) {
    return automation::Replace(text, u"'", u"''");
}

std::u16string unescape_apostrophes(std::u16string_view text) {
    // Most literals hold no apostrophe and are copied whole; otherwise each pair, read from the
    // left, becomes one (three in a row are two).
    size_t at = text.find(u'\'');
    if (at == std::u16string_view::npos) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    size_t from = 0;
    for (; at != std::u16string_view::npos; at = text.find(u'\'', from)) {
        const bool pair = at + 1 < text.size() && text[at + 1] == u'\'';
        out.append(text.substr(from, at + 1 - from));
        from = at + (pair ? 2 : 1);
    }
    out.append(text.substr(from));
    return out;
}

std::u16string quoted_literal(std::u16string_view content) {
    std::u16string out = escape_apostrophes(content);
    out.insert(out.begin(), u'\'');
    out += u'\'';
    return out;
}

std::optional<std::u16string> literal_content(std::u16string_view token) {
    if (!token.empty() && (token.front() == u'N' || token.front() == u'n')) token.remove_prefix(1);
    if (token.size() < 2 || token.front() != u'\'' || token.back() != u'\'') return std::nullopt;
    return unescape_apostrophes(token.substr(1, token.size() - 2));
}

}  // namespace db
