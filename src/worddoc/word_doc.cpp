/*
 * Opens a Word template, fills it from database queries and saves it under the caller's name.
 * GenerateCPDDocument runs the whole sequence: SetOptions opens the template, the queued queries
 * fill bookmarks, a positive IndProgrammeRef adds the statement, and ClearOptions saves and drops
 * the document. The steps can also be called singly, but SetOptions must come first, because
 * document() raises an error while none is open. The steps share the connection string, the
 * document, its insertion point and the current table through members.
 */
#include "worddoc/word_doc.h"

#include <charconv>
#include <cstdio>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/library_settings.h"

namespace worddoc {

namespace {

// The host's log; one write per line, so nothing waits on anyone.
void report_word_error(const automation::Error& error) {
    std::string line =
        "Word Error: " + std::to_string(error.number()) + ": " + automation::to_utf8(error.description()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// A byte count of the settings file, or fallback when the entry is absent. A value that is not a
// positive whole number is an error naming the setting.
uint64_t byte_setting(std::u16string_view key, uint64_t fallback) {
    std::optional<std::u16string> text = shared::library_setting(key);
    if (!text) return fallback;
    const std::string digits = automation::to_utf8(automation::Trim(*text));
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must use up the whole text: "12 MB" stops at the blank, "-5" and an empty entry do
    // not parse, and a number too large for 64 bits sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || value == 0)
        automation::raise(automation::err::InvalidCall,
                          u"the setting " + std::u16string(key) + u" must be a number of bytes, not '" + *text + u"'");
    return value;
}

// What a template may expand to: WordDocMaxPartBytes for one part, WordDocMaxTemplateBytes for all.
docx::ReadLimits template_limits() {
    docx::ReadLimits limits;
    limits.part_bytes = byte_setting(u"WordDocMaxPartBytes", limits.part_bytes);
    limits.total_bytes = byte_setting(u"WordDocMaxTemplateBytes", limits.total_bytes);
    return limits;
}

}  // namespace

docx::Document& WordDoc::document() {
    if (!WordDocument) automation::raise(automation::err::ObjectNotSet, u"no document is open (SetOptions opens one)");
    return *WordDocument;
}

void WordDoc::AddSqlBookMark(const std::u16string& sqlStatement) {
    // The count is also the next free index, so it is checked at both ends before use.
    // ClearOptions does not reset it, and the queries run again for the next document.
    if (SqlBookmarkCount < 0 || SqlBookmarkCount >= static_cast<int16_t>(SqlBookmarkList.size()))
        automation::raise(
            automation::err::SubscriptOutOfRange,
            u"AddSqlBookMark: all " + automation::decimal(SqlBookmarkList.size()) + u" query slots are used");
    SqlBookmarkList[SqlBookmarkCount] = sqlStatement;
    ++SqlBookmarkCount;
}

bool WordDoc::AddBookmarkField(const std::u16string& bookName, const std::u16string& bookValue) {
    return document().set_bookmark_text(bookName, bookValue);
}

bool WordDoc::SetOptions(const std::u16string& templateName) {
    // If opening fails, the assignment never happens and the earlier document stays open.
    WordDocument =
        std::make_unique<docx::Document>(docx::Document::open(automation::to_utf8(templateName), template_limits()));
    insertion_.reset();
    CurrentTable.reset();
    return true;
}

bool WordDoc::ClearOptions(const std::u16string& saveName, const Variant& protectDoc) {
    docx::Document& doc = document();
    // Protection is set before saving so that the saved file carries it.
    if (!protectDoc.is_missing()) doc.protect(automation::CByte(protectDoc));
    bool result = true;
    try {
        doc.save(automation::to_utf8(saveName));
    } catch (const automation::Error& error) {
        // Only a failed save is turned into false. The document is dropped even then, so another
        // attempt has to start from SetOptions.
        result = false;
        report_word_error(error);
    }
    insertion_.reset();
    CurrentTable.reset();
    WordDocument.reset();
    return result;
}

bool WordDoc::GenerateCPDDocument(const std::u16string& templateName, const std::u16string& saveName,
                                  const std::u16string& connectionString, const Variant& protectDoc) {
    try {
        bool result = true;
        if (!connectionString.empty()) DNSConnectionString = connectionString;
        if (!SetOptions(templateName)) result = false;
        if (SqlBookmarkCount > 0) FillSqlBookmarkList();
        // A missing statement bookmark makes the result false, yet the document is still saved.
        // ErrNo and ErrDesc are set only for an error caught below.
        if (IndProgrammeRef > 0 && !BuildCpdStatement()) result = false;
        if (!ClearOptions(saveName, protectDoc)) result = false;
        return result;
    } catch (const automation::Error& error) {
        ErrNo = automation::decimal(error.number());
        ErrDesc = error.description();
        // The half-made document is dropped; nothing was written at saveName.
        insertion_.reset();
        CurrentTable.reset();
        WordDocument.reset();
        return false;
    }
}

}  // namespace worddoc
