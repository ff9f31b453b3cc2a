#include "database/quoted_text.h"

#include "automation/strings.h"

namespace db {

std::u16string escape_apostrophes(std::u16string_view text) {
    return automation::Replace(text, u"'", u"''");
}

std::u16string unescape_apostrophes(std::u16string_view text) {
    return automation::Replace(text, u"''", u"'");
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
