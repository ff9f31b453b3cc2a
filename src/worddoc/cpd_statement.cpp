// The CPD statement: bookmarks filled from queries, and the period and course tables written at
// the "CPDStatement" bookmark.
#include <optional>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "worddoc/word_doc.h"

namespace worddoc {

namespace {

using automation::text_or_empty;

const std::u16string kStatementBookmark = u"CPDStatement";

// Each column alias is also the name of the bookmark it fills, so renaming one here breaks the
// match with the template. The left joins keep the row when status or grade has no lookup, but a
// programme whose unit has no lookup row returns nothing. The text ends open for the programme
// number.
const std::u16string kProgrammeSql =
    u"SELECT ip.value AS programmeValue, convert(varchar, ip.start_date, 106) AS programmeStart, "
    u"convert(varchar, ip.end_date, 106) AS programmeEnd, ips.lookup_full_desc AS programmeStatus, "
    u"cgl.lookup_full_desc AS programmeGrade, cp.description AS programmeName, cpu.lookup_full_desc AS programmeUnit "
    u"FROM cpd_programme cp, ind_programme ip LEFT JOIN lookup ips ON ip.status = ips.lookup_ref "
    u"LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON cg.grade_lookup_ref = "
    u"cgl.lookup_ref, lookup cpu WHERE cp.programme_ref = ip.programme_ref AND cpu.lookup_ref = cp.unit AND "
    u"ip.ind_prog_ref = ";

// The aliases must match the names CourseColumns looks up. Periods are joined to ind_cpd without a
// left join, so a period with no courses gives no row and gets no heading. A course with two
// cpd_source rows comes back twice, once per source, each row with its own obj_desc.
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

// Kept apart from the query because the programme number goes between the two. The periods appear
// in the statement in this order, and so do the courses within their table.
const std::u16string kCoursesOrder =
    u" ORDER BY ip.start_date asc, ip.end_date asc, ic.start_date asc, ic.end_date asc";

// Heading-row formatting on; last-row, first-column and last-column formatting off.
const docx::TableLook kCourseLook{.heading_row = true, .last_row = false, .first_column = false, .last_column = false};

// The position of a column, found by name as the recordset's Field finds it; a name the query lacks
// fails as Field does.
int32_t position(const db::Recordset& rows, std::u16string_view name) {
    for (int32_t i = 0, count = rows.FieldCount(); i < count; ++i)
        if (automation::equals_ignore_case(rows.FieldName(i), name)) return i;
    // Called only for the error it raises; the return after it just gives the function a value on
    // that path.
    rows.Field(name);
    return -1;
}

// The columns of the courses query by position, found once for all its rows.
struct CourseColumns {
    // A column missing from the query raises while this is built, before a heading or table is
    // written from the row.
    explicit CourseColumns(const db::Recordset& rows)
        : period_ref(position(rows, u"periodRef")),
          period_desc(position(rows, u"periodDesc")),
          period_start(position(rows, u"periodStart")),
          period_end(position(rows, u"periodEnd")),
          period_value(position(rows, u"periodValue")),
          period_grade(position(rows, u"periodGrade")),
          object(position(rows, u"obj_desc")),
          course_desc(position(rows, u"courseDesc")),
          course_value(position(rows, u"courseValue")),
          course_start(position(rows, u"courseStart")),
          course_end(position(rows, u"courseEnd")),
          course_description(position(rows, u"courseDescription")) {}
    int32_t period_ref, period_desc, period_start, period_end, period_value, period_grade, object, course_desc,
        course_value, course_start, course_end, course_description;
};

}  // namespace

// Runs the queued queries in the order they were added. The empty connection string makes each one
// use the current DNSConnectionString.
void WordDoc::FillSqlBookmarkList() {
    for (int16_t i = 0; i < SqlBookmarkCount; ++i) FillBookmarksFromSql(SqlBookmarkList[i], u"");
}

// Uses the first row only: each column name is taken as a bookmark name and its value as the text.
// A query without rows leaves the bookmarks as they are. A connection string given here replaces
// DNSConnectionString for later calls too.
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
            // The match is case-sensitive and finds the word anywhere in the name: "HomeAddress"
            // is looked up as a location, while "address1" is written as plain text.
            if (name.find(u"Address") != std::u16string::npos) {
                // The field holds a location key; a Null fails the conversion as the platform's does.
                int32_t location =
                    automation::CLng(value.is_null() ? value : Variant(automation::Trim(automation::CStr(value))));
                // ReturnAddress opens its own connection and recordset, so the row being read here
                // is not disturbed. Each address part goes on a line of its own.
                text = automation::CStr(ReturnAddress(location, u"\r\n", u""));
            } else {
                text = automation::Trim(text_or_empty(value));
            }
            // The result is ignored, so a false for one column does not stop the columns after it.
            AddBookmarkField(name, text);
        }
    }
    rows.Close();
    connection.Close();
}

// Returns false before running a query when the template lacks the statement bookmark. Otherwise
// it fills the programme bookmarks first, then writes a heading and a course table for each run of
// rows with the same period.
bool WordDoc::BuildCpdStatement() {
    docx::Document& doc = document();
    if (!doc.has_bookmark(kStatementBookmark)) return false;
    const std::u16string key = automation::decimal(IndProgrammeRef);
    FillBookmarksFromSql(kProgrammeSql + key, u"");

    db::Connection connection = db::Connection::Open(DNSConnectionString);
    db::Recordset rows = connection.Execute(kCoursesSql + key + kCoursesOrder);
    // Starting a paragraph at the selected bookmark replaces what the bookmark holds.
    doc.set_bookmark_text(kStatementBookmark, u"");
    // Held in a member because AddPeriodHeader and AddCourseTable both write through it, each
    // continuing where the other stopped.
    insertion_ = doc.insertion_at_bookmark(kStatementBookmark);
    std::u16string course_rows;
    int16_t previous_period = 0;
    std::optional<CourseColumns> at;
    for (; !rows.EOF(); rows.MoveNext()) {
        // Built on the first row, so an empty result never looks up a column.
        if (!at) at.emplace(rows);
        const Variant& period = rows.Field(at->period_ref);
        // A change of period closes the previous group. With periods 4, 4, 7 the first row writes
        // heading 4, the second only adds its course, and the third writes the table of two
        // courses and then heading 7.
        if (automation::CDbl(period) != previous_period) {
            // Nothing has been gathered at the first row, and this test keeps an empty table from
            // being written above the first heading.
            if (!course_rows.empty()) AddCourseTable(course_rows);
            AddPeriodHeader(text_or_empty(rows.Field(at->period_desc)), text_or_empty(rows.Field(at->period_start)),
                            text_or_empty(rows.Field(at->period_end)), text_or_empty(rows.Field(at->period_value)),
                            text_or_empty(rows.Field(at->period_grade)));
            course_rows.clear();
        }
        // An object description goes in front of the course name in the same cell: "Safety" and
        // "First Aid" give "Safety - First Aid". Without one the name stands alone.
        std::u16string object = text_or_empty(rows.Field(at->object));
        if (!object.empty()) object += u" - ";
        previous_period = automation::CInt(period);
        // One line per course, with "|" between cells and a line break at the end. The five cells
        // must keep the order of the heading line in AddCourseTable.
        course_rows += object + text_or_empty(rows.Field(at->course_desc)) + u"|" +
                       text_or_empty(rows.Field(at->course_value)) + u"|" +
                       text_or_empty(rows.Field(at->course_start)) + u"|" + text_or_empty(rows.Field(at->course_end)) +
                       u"|" + text_or_empty(rows.Field(at->course_description)) + u"\r\n";
    }
    // No change of period follows the last group, so its table is written here. When the query
    // gave no rows, this writes a table with the heading line alone.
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
    // Rows count from 1 and the next block joins below, so the row number is taken before
    // inserting: one row present gives 2 for the dates, and then 3 for the value.
    const int dates_row = table.rows() + 1;
    insertion_->insert_table(u"Start:|" + start + u"|End:|" + end);
    const int value_row = table.rows() + 1;
    insertion_->insert_table(u"Value:|" + value + u"|Grade:|" + grade);
    table.fit_to_contents();
    table.apply_format(0, docx::TableLook{});
    table.set_bold(1, 1);
    // In these rows the labels stand in columns 1 and 3 and the values in 2 and 4, so only the
    // labels turn bold.
    for (int row : {dates_row, value_row}) {
        table.set_bold(row, 1);
        table.set_bold(row, 3);
    }
}

void WordDoc::AddCourseTable(const std::u16string& rows) {
    // The paragraph separates this table from the period heading above; blocks inserted without
    // one between them join into a single table.
    insertion_->new_paragraph();
    CurrentTable = insertion_->insert_table(u"Name|Value|Start|End|Description\r\n" + rows);
    CurrentTable->apply_format(word_table_format_, kCourseLook);
}

}  // namespace worddoc
