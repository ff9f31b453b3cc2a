// The CPD statement: bookmarks filled from queries, and the period and course tables written at
// the "CPDStatement" bookmark.
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "worddoc/word_doc.h"

namespace worddoc {

namespace {

using automation::text_or_empty;

const std::u16string kStatementBookmark = u"CPDStatement";

const std::u16string kProgrammeSql =
    u"SELECT ip.value AS programmeValue, convert(varchar, ip.start_date, 106) AS programmeStart, "
    u"convert(varchar, ip.end_date, 106) AS programmeEnd, ips.lookup_full_desc AS programmeStatus, "
    u"cgl.lookup_full_desc AS programmeGrade, cp.description AS programmeName, cpu.lookup_full_desc AS programmeUnit "
    u"FROM cpd_programme cp, ind_programme ip LEFT JOIN lookup ips ON ip.status = ips.lookup_ref "
    u"LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON cg.grade_lookup_ref = "
    u"cgl.lookup_ref, lookup cpu WHERE cp.programme_ref = ip.programme_ref AND cpu.lookup_ref = cp.unit AND "
    u"ip.ind_prog_ref = ";

const std::u16string kCoursesSql =
    u"SELECT cp.period_ref AS periodRef, cp.description AS periodDesc, ip.value AS periodValue, "
    u"convert(varchar, ip.start_date, 106) AS periodStart, convert(varchar, ip.end_date, 106) AS periodEnd, "
    u"cgl.lookup_full_desc AS periodGrade, cc.description AS courseDesc, ic.value AS courseValue, "
    u"ic.detail AS courseDescription, isNull(co.description, '') AS obj_desc, "
    u"convert(varchar, ic.start_date, 106) AS courseStart, convert(varchar, ic.end_date, 106) AS courseEnd "
    u"FROM ind_period ip  LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON "
    u"cg.grade_lookup_ref = cgl.lookup_ref, cpd_period cp, ind_cpd ic LEFT JOIN cpd_source cs ON cs.ind_cpd_ref = "
    u"ic.ind_CPD_ref LEFT JOIN cpd_object co ON co.object_ref = cs.object_ref, cpd_course cc WHERE cp.period_ref = "
    u"ip.period_ref AND cc.course_ref = ic.course_ref AND ip.ind_period_ref = ic.ind_period_ref AND ip.ind_prog_ref = ";

const std::u16string kCoursesOrder =
    u" ORDER BY ip.start_date asc, ip.end_date asc, ic.start_date asc, ic.end_date asc";

// Heading-row formatting on; last-row, first-column and last-column formatting off.
const docx::TableLook kCourseLook{.heading_row = true, .last_row = false, .first_column = false, .last_column = false};

}  // namespace

void WordDoc::FillSqlBookmarkList() {
    for (int16_t i = 0; i < SqlBookmarkCount; ++i) FillBookmarksFromSql(SqlBookmarkList[i], u"");
}

void WordDoc::FillBookmarksFromSql(const std::u16string& sql, const std::u16string& connectionString) {
    if (!connectionString.empty()) DNSConnectionString = connectionString;
    db::Connection connection = db::Connection::Open(DNSConnectionString);
    db::Recordset rows = connection.Execute(sql);
    if (!rows.EOF()) {
        const int16_t count = automation::CInt(Variant(rows.FieldCount()));
        for (int16_t i = 0; i < count; ++i) {
            const std::u16string& name = rows.FieldName(i);
            const Variant& value = rows.Field(i);
            std::u16string text;
            if (name.find(u"Address") != std::u16string::npos) {
                // The field holds a location key; a Null fails the conversion as the platform's does.
                int32_t location =
                    automation::CLng(value.is_null() ? value : Variant(automation::Trim(automation::CStr(value))));
                text = automation::CStr(ReturnAddress(location, u"\r\n", u""));
            } else {
                text = automation::Trim(text_or_empty(value));
            }
            AddBookmarkField(name, text);
        }
    }
    rows.Close();
    connection.Close();
}

bool WordDoc::BuildCpdStatement() {
    docx::Document& doc = document();
    if (!doc.has_bookmark(kStatementBookmark)) return false;
    const std::u16string key = automation::decimal(IndProgrammeRef);
    FillBookmarksFromSql(kProgrammeSql + key, u"");

    db::Connection connection = db::Connection::Open(DNSConnectionString);
    db::Recordset rows = connection.Execute(kCoursesSql + key + kCoursesOrder);
    // Starting a paragraph at the selected bookmark replaces what the bookmark holds.
    doc.set_bookmark_text(kStatementBookmark, u"");
    insertion_ = doc.insertion_at_bookmark(kStatementBookmark);
    std::u16string course_rows;
    int16_t previous_period = 0;
    for (; !rows.EOF(); rows.MoveNext()) {
        const Variant& period = rows.Field(u"periodRef");
        if (automation::CDbl(period) != previous_period) {
            if (!course_rows.empty()) AddCourseTable(course_rows);
            AddPeriodHeader(text_or_empty(rows.Field(u"periodDesc")), text_or_empty(rows.Field(u"periodStart")),
                            text_or_empty(rows.Field(u"periodEnd")), text_or_empty(rows.Field(u"periodValue")),
                            text_or_empty(rows.Field(u"periodGrade")));
            course_rows.clear();
        }
        std::u16string object = text_or_empty(rows.Field(u"obj_desc"));
        if (!object.empty()) object += u" - ";
        previous_period = automation::CInt(period);
        course_rows += object + text_or_empty(rows.Field(u"courseDesc")) + u"|" +
                       text_or_empty(rows.Field(u"courseValue")) + u"|" + text_or_empty(rows.Field(u"courseStart")) +
                       u"|" + text_or_empty(rows.Field(u"courseEnd")) + u"|" +
                       text_or_empty(rows.Field(u"courseDescription")) + u"\r\n";
    }
    AddCourseTable(course_rows);
    rows.Close();
    connection.Close();
    CurrentTable.reset();
    return true;
}

// Three one-line blocks converted one below the other, which join into one table.
void WordDoc::AddPeriodHeader(const std::u16string& name, const std::u16string& start, const std::u16string& end,
                              const std::u16string& value, const std::u16string& grade) {
    insertion_->new_paragraph();
    docx::Table table = insertion_->insert_table(u"Period Name:|" + name);
    const int dates_row = table.rows() + 1;
    insertion_->insert_table(u"Start:|" + start + u"|End:|" + end);
    const int value_row = table.rows() + 1;
    insertion_->insert_table(u"Value:|" + value + u"|Grade:|" + grade);
    table.fit_to_contents();
    table.apply_format(0, docx::TableLook{});
    table.set_bold(1, 1);
    for (int row : {dates_row, value_row}) {
        table.set_bold(row, 1);
        table.set_bold(row, 3);
    }
}

void WordDoc::AddCourseTable(const std::u16string& rows) {
    insertion_->new_paragraph();
    CurrentTable = insertion_->insert_table(u"Name|Value|Start|End|Description\r\n" + rows);
    CurrentTable->apply_format(word_table_format_, kCourseLook);
}

}  // namespace worddoc
