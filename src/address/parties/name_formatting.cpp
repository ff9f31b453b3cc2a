// Initials, salutation, known-as and label names. The three template names are site data: a
// template from app_profile with placeholders for the name parts, or a built-in one.
#include "address/parties/name_formatting.h"

#include "automation/checked.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"
#include "shared/sql_literals.h"

namespace contacts::parties {

namespace {

using automation::Replace;
using automation::Trim;

struct NameParts {
    const std::u16string& title;
    const std::u16string& surname;
    const std::u16string& forenames;
    const std::u16string& honour;
    const std::u16string& initials;
};

// The template of an app_profile "LabelName" entry. A missing row, a blank value (which the lookup
// reads as false) and the text "False" all give the built-in template.
std::u16string name_template(const std::u16string& connection_string, std::u16string_view entry,
                             std::u16string_view builtin) {
    shared::adopt_connection_string(connection_string);
    const std::u16string sql =
        u"SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = " + sql::text(entry);
    std::u16string text = automation::CStr(shared::GetSingleValue(sql));
    return text == u"False" ? std::u16string(builtin) : text;
}

// Each replacement works on the output of the one before, so a name part that holds a later
// placeholder is replaced again.
std::u16string fill_placeholders(const std::u16string& text, const NameParts& parts) {
    std::u16string out = Replace(text, u"<Title>", parts.title);
    out = Replace(out, u"<Surname>", parts.surname);
    out = Replace(out, u"<Forenames>", parts.forenames);
    out = Replace(out, u"<Honours>", parts.honour);
    return Replace(out, u"<Initials>", parts.initials);
}

// Up to the first blank, trimmed; a text without a blank is its own first word.
std::u16string first_word_of(const std::u16string& text) {
    size_t blank = text.find(u' ');
    if (blank == std::u16string::npos) return text;
    return Trim(std::u16string_view(text).substr(0, blank + 1));
}

}  // namespace

std::u16string GetInitials(const std::u16string& sInput) {
    if (sInput.empty()) return {};
    if (sInput.size() > 32767)
        automation::raise(automation::err::Overflow, u"GetInitials: sInput has " +
                                                         automation::decimal(static_cast<int64_t>(sInput.size())) +
                                                         u" characters, more than 32767");
    // Every separator keeps its place and brings the character after it; the whole result is
    // upper-cased once a separator is met (upper-casing in the root locale maps each character on
    // its own, so doing it once at the end gives the same text as doing it at every separator).
    std::u16string initials(1, sInput[0]);
    bool separated = false;
    for (size_t i = 0; i < sInput.size(); ++i) {
        char16_t c = sInput[i];
        if (c != u' ' && c != u'.' && c != u'-') continue;
        initials += c;
        if (i + 1 < sInput.size()) initials += sInput[i + 1];
        separated = true;
    }
    return separated ? automation::UCase(initials) : initials;
}

std::u16string GetSalutationName(const std::u16string& Title, const std::u16string& Surname,
                                 const std::u16string& Forenames, const std::u16string& Honour,
                                 const std::u16string& Initials, const std::u16string& connectionString) {
    std::u16string text = name_template(connectionString, u"Salutation", u"<Title> <Surname>");
    return Trim(fill_placeholders(text, {Title, Surname, Forenames, Honour, Initials}));
}

std::u16string GetLabelName(const std::u16string& Title, const std::u16string& Surname, const std::u16string& Forenames,
                            const std::u16string& Honour, const std::u16string& Initials,
                            const std::u16string& connectionString) {
    std::u16string text = name_template(connectionString, u"Label", u"<Title> <Surname>");
    return Trim(fill_placeholders(text, {Title, Surname, Forenames, Honour, Initials}));
}

std::u16string GetKnownAsName(const std::u16string& Title, const std::u16string& Surname, std::u16string& Forenames,
                              const std::u16string& Honour, const std::u16string& Initials,
                              const std::u16string& connectionString) {
    std::u16string text = name_template(connectionString, u"KnownAs", u"<Forename1>");
    text = fill_placeholders(text, {Title, Surname, Forenames, Honour, Initials});
    Forenames = first_word_of(Forenames);
    return Trim(Replace(text, u"<Forename1>", Forenames));
}

std::u16string GetFirstWord(automation::Variant& sWord) {
    if (sWord.is_null() || sWord.is_empty()) {
        sWord = std::u16string();
        return {};
    }
    std::u16string text = automation::CStr(sWord);
    if (text.empty()) return text;
    // A value without a blank is left as it came (a number stays a number).
    if (text.find(u' ') != std::u16string::npos) sWord = first_word_of(text);
    return automation::CStr(sWord);
}

}  // namespace contacts::parties
