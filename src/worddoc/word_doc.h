// tamberlo257.WordDoc: a member's CPD statement as a word-processor document made from a template,
// with bookmarks filled from queries, the statement's tables, protection and save; and the return
// address of a stored location as one text.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "automation/variant.h"
#include "docx/document.h"

namespace worddoc {

using automation::Variant;

class WordDoc {
public:
    // The connection string of all reads of this class; the shared one is never used.
    std::u16string DNSConnectionString;
    int32_t IndProgrammeRef = 0;
    std::u16string ErrNo;
    std::u16string ErrDesc;

    int16_t GetWordTableFormat() const { return word_table_format_; }
    // A negative format is kept as 0.
    void LetWordTableFormat(int16_t format) { word_table_format_ = format < 0 ? int16_t{0} : format; }

    // Error 9 once the eleven slots are used.
    void AddSqlBookMark(const std::u16string& sqlStatement);
    // protectDoc: Missing when not given. Traps every failure into ErrNo / ErrDesc and false.
    bool GenerateCPDDocument(const std::u16string& templateName, const std::u16string& saveName,
                             const std::u16string& connectionString, const Variant& protectDoc);
    bool SetOptions(const std::u16string& templateName);
    bool ClearOptions(const std::u16string& saveName, const Variant& protectDoc);
    bool AddBookmarkField(const std::u16string& bookName, const std::u16string& bookValue);
    Variant ReturnAddress(int32_t LocationRef, const std::u16string& AddressDeliminator,
                          const std::u16string& connectionString);

private:
    void FillSqlBookmarkList();
    void FillBookmarksFromSql(const std::u16string& sql, const std::u16string& connectionString);
    bool BuildCpdStatement();
    void AddPeriodHeader(const std::u16string& name, const std::u16string& start, const std::u16string& end,
                         const std::u16string& value, const std::u16string& grade);
    void AddCourseTable(const std::u16string& rows);
    docx::Document& document();

    // The engine works in-process, so the document stands for both the application and the
    // document of a word processor.
    std::unique_ptr<docx::Document> WordDocument;
    std::optional<docx::Insertion> insertion_;
    std::optional<docx::Table> CurrentTable;
    std::array<std::u16string, 11> SqlBookmarkList;
    int16_t SqlBookmarkCount = 0;
    int16_t word_table_format_ = 0;
};

}  // namespace worddoc
