// The database scripts: the schema, the embedded stored procedures and the demo data load into an
// empty SQLite database; the statements the components send find every table and column; each
// procedure runs with the parameters its callers pass and gives the columns they read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// Reads a script as raw bytes from db/sqlite under the source directory, which the build passes in
// as a macro, so the tests do not depend on the working directory. Binary mode keeps line ends and
// non-ASCII text as they are in the file. A script that cannot be opened throws with its relative
// name, which fails the test that asked for it.
std::string read_script(const std::string& relative) {
    std::ifstream in(std::string(TAMBERLO257_SOURCE_DIR) + "/db/sqlite/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using Value = std::variant<std::monostate, int64_t, std::string>;
using Arguments = std::map<std::string, Value>;

// What one run of one or more statements leaves behind. columns and rows come from the same
// SELECT, so rows[r][c] belongs to columns[c]. Values are held as text whatever their type in the
// database, which is why the tests compare with "1" and not 1.
struct CallResult {
    std::vector<std::string> columns;
    // A stored text that is itself "<null>" could not be told from a real NULL here.
    std::vector<std::vector<std::string>> rows;  // NULL reads as "<null>"
    // Stays empty unless a RETURN_VALUE select ran, so a test can tell "no return value" from a
    // return value of 0.
    std::optional<int64_t> return_value;
};

// A fresh in-memory database built from the scripts. Procedures run the way the embedded back end
// runs them: the body's statements in one transaction, parameters bound by name (absent ones NULL),
// the rows of the last row-returning SELECT, the return value of a final RETURN_VALUE select.
class ScriptDatabase {
public:
    // Each open of ":memory:" gives a separate database, so tests share no state and can change
    // the data freely. The order of the scripts counts: the demo rows go into tables that must
    // exist by then. An error in a script throws from here, so a broken script fails every test
    // that builds a database with it.
    explicit ScriptDatabase(bool with_demo_data) {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open a database");
        exec(read_script("schema.sql"));
        exec(read_script("procedures.sql"));
        if (with_demo_data) exec(read_script("seed/demo.sql"));
    }
    ~ScriptDatabase() { sqlite3_close(db_); }
    // The object owns the connection and closes it in the destructor; a copy would close the same
    // handle a second time.
    ScriptDatabase(const ScriptDatabase&) = delete;
    ScriptDatabase& operator=(const ScriptDatabase&) = delete;

    // Lends the connection for direct SQLite calls. It stays owned by this object, so the caller
    // must not close it or keep it longer than the object.
    sqlite3* handle() { return db_; }

    // Runs a whole script of statements without parameters and drops any rows. It stops at the
    // first statement that fails and throws SQLite's message; statements before it keep their
    // effect unless a transaction is open, which is what call relies on when it sends ROLLBACK.
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The message is allocated by SQLite and has to go back through sqlite3_free, so the
            // text is copied before it is released and thrown.
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

    // Runs SQL from a test through the same code as a procedure body, but with no arguments and no
    // transaction around it.
    CallResult query(const std::string& sql) { return run(sql, {}); }

    // Gives the first column of the first row as text. "<no row>" marks an empty result, so it
    // stays distinct from a NULL, which reads "<null>", and from an empty text. Further rows and
    // columns are ignored.
    std::string single(const std::string& sql) {
        CallResult result = run(sql, {});
        if (result.rows.empty()) return "<no row>";
        return result.rows.front().front();
    }

    // Looks the body up in sys_procedure and runs it between BEGIN and COMMIT. An unknown name
    // throws before the transaction starts, so there is nothing to undo. The arguments are not
    // checked against the procedure: one that the body does not name is ignored, and a parameter
    // without an argument becomes NULL.
    CallResult call(const std::string& procedure, const Arguments& arguments) {
        // The body is the second column, hence found.rows[0][1] below.
        CallResult found = run("SELECT parameters, body FROM sys_procedure WHERE name = '" + procedure + "'", {});
        if (found.rows.empty()) throw std::runtime_error("no procedure " + procedure);
        exec("BEGIN");
        try {
            CallResult result = run(found.rows[0][1], arguments);
            exec("COMMIT");
            return result;
        } catch (...) {
            // Without this the connection would stay inside the failed transaction and the next
            // call's BEGIN would be refused. The original exception is passed on, so the test
            // reports the cause.
            exec("ROLLBACK");
            throw;
        }
    }

private:
    // Works through the text one statement at a time. Each is prepared only after the one before
    // it has run, so a statement can use what an earlier one created. The result is overwritten
    // along the way: an INSERT, then a SELECT, then a RETURN_VALUE select gives the SELECT's
    // columns and rows together with the return value.
    CallResult run(const std::string& sql, const Arguments& arguments) {
        CallResult result;
        const char* next = sql.c_str();
        while (*next) {
            sqlite3_stmt* statement = nullptr;
            // Prepare compiles just the first statement of the text and moves next behind it; that
            // is what advances the loop until next reaches the terminating zero.
            if (sqlite3_prepare_v2(db_, next, -1, &statement, &next) != SQLITE_OK) {
                throw std::runtime_error(sqlite3_errmsg(db_));
            }
            if (!statement) continue;  // blanks or a comment after the last statement
            // Parameters belong to a prepared statement, so the arguments are bound afresh for
            // every statement of a body.
            bind(statement, arguments);
            // The names are taken before stepping, so a SELECT that finds no rows still reports
            // its columns.
            std::vector<std::string> columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns.emplace_back(sqlite3_column_name(statement, i));
            std::vector<std::vector<std::string>> rows;
            int step;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    // SQLite converts numbers to text here and returns a null pointer for NULL.
                    // The pointer is good only until the next step or the finalize, so the text is
                    // copied into the row at once.
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
                }
                rows.push_back(std::move(row));
            }
            // Finalizing comes before the check so that a failed step does not leave the statement
            // open. SQLite reports the step's error again from the finalize, so sqlite3_errmsg
            // still describes it on the next line.
            sqlite3_finalize(statement);
            if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            // Only a result with exactly one column of this name, in this case, is a return value;
            // it leaves the columns and rows gathered earlier untouched. No row counts as 0, while
            // a NULL would reach stoll as "<null>" and throw.
            if (columns == std::vector<std::string>{"RETURN_VALUE"}) {
                result.return_value = rows.empty() ? 0 : std::stoll(rows[0][0]);
            } else if (!columns.empty()) {
                // INSERT and UPDATE without RETURNING have no columns and do not get here, so they
                // cannot wipe the rows of an earlier SELECT. A later SELECT does replace them,
                // even when it finds nothing.
                result.columns = std::move(columns);
                result.rows = std::move(rows);
            }
        }
        return result;
    }

    // Goes by the parameters of the statement and not by the arguments, so each parameter gets a
    // value. A misspelt argument name therefore gives no error: the parameter it was meant for is
    // simply NULL. SQLite numbers parameters from 1.
    static void bind(sqlite3_stmt* statement, const Arguments& arguments) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const char* name = sqlite3_bind_parameter_name(statement, i);
            // SQLite returns the name with its leading marker, as in ":ReportRef", and the map
            // holds "ReportRef", so the first character is skipped. The comparison is
            // case-sensitive. A bare "?" has no name and is treated as an absent argument.
            auto argument = name ? arguments.find(name + 1) : arguments.end();
            if (argument == arguments.end() || std::holds_alternative<std::monostate>(argument->second)) {
                sqlite3_bind_null(statement, i);
            } else if (auto number = std::get_if<int64_t>(&argument->second)) {
                sqlite3_bind_int64(statement, i, *number);
            } else {
                const std::string& text = std::get<std::string>(argument->second);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend
                // on how long the argument map lives.
                sqlite3_bind_text(statement, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
    }

    sqlite3* db_ = nullptr;
};

// Stands in for getdate(), which the back end's translator rewrites, so that the components'
// statements can be prepared nearly as they are sent.
void register_getdate(sqlite3* db) {
    // The lambda captures nothing, so it converts to the plain function pointer SQLite wants. The
    // result does not matter to the test below, which prepares statements without running them.
    auto now = [](sqlite3_context* context, int, sqlite3_value**) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    };
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, now, nullptr, nullptr);
}

// isNull is an operator keyword of SQLite, so it cannot be a function there.
std::string with_ifnull(std::string sql) {
    for (size_t at = sql.find("isNull("); at != std::string::npos; at = sql.find("isNull(", at)) {
        // Replaces the 6 letters of the name and keeps the bracket. The new text no longer
        // matches, so searching on from the same place cannot loop for ever.
        sql.replace(at, 6, "ifnull");
    }
    return sql;
}

TEST(DatabaseScripts, ComponentStatementsFindEveryTableAndColumn) {
    // No demo data is needed, since SQLite resolves tables, columns and functions when it prepares
    // a statement. A name that the schema lacks makes the prepare fail, and nothing is inserted or
    // changed by this test.
    ScriptDatabase db(false);
    register_getdate(db.handle());
    const char* statements[] = {
        // party creation
        "INSERT INTO individual (individual_status, title, forenames, initials, surname, honours, known_as, "
        "salutation, label_name, date_of_birth, gender, comments, previous_surname, overseas, exclude_direct_m, type, "
        "ni_number) VALUES (1, 'Mr', 'J', 'J', 'S', null, null, null, null, null, 'M', null, null, null, null, null, "
        "null)",
        "INSERT INTO member (individual_ref, account_name) VALUES (1,'x')",
        "INSERT INTO member (organisation_ref, account_name) VALUES (1, null)",
        "SELECT count(*) AS cnt FROM contact WHERE (valid_from IS null OR valid_from < getDate()) AND (valid_to IS "
        "null OR valid_to >= getDate()) AND  main_contact = 'Y' AND organisation_ref = 1",
        "UPDATE contact SET main_organisation = null WHERE main_organisation = 'Y' AND individual_ref = 1",
        "INSERT INTO contact (organisation_ref, individual_ref, job_title, display_name, contact_status, type, "
        "valid_from, valid_to, main_contact, main_organisation, exclude_direct_m, rank) VALUES (1, 1, null, null, "
        "null, null, GetDate(), null, 'Y', null, 'N', 0) ",
        "SELECT label_name FROM individual WHERE individual_ref = 1",
        "INSERT INTO organisation (type, company_name, trading_as, label_name, overseas, head_office, comments, "
        "status, exclude_direct_m) VALUES (null, 'A', 'A', 'A', null, null, null, null, null) ",
        // locations and links
        "INSERT INTO LOCATION (display_name, address1, address2, address3, town, county, postcode, country, "
        "country_ref, region1, region2) VALUES (null, 'a', null, null, null, null, null, null, null, null, 3)",
        "SELECT lookup_full_desc FROM lookup WHERE lookup_ref = 12",
        "INSERT INTO individual_loc (individual_ref, differentiator, type, location_ref, valid_from, main_location, "
        "edit_link, comments) VALUES (1, '', 0, 1, getdate(), 'Y', 1, NULL)",
        "INSERT INTO organisation_loc (organisation_ref, type, location_ref, valid_from, main_location, "
        "differentiator, edit_link) VALUES (1, 0, 1, getdate(), Null, '', 0)",
        "INSERT INTO contact_loc (contact_ref,differentiator, type, location_ref, valid_from, main_location, "
        "edit_link, comments) VALUES (1, '', 0, 1, getdate(), 'Y', 1, NULL)",
        "SELECT count(*) FROM member WHERE organisation_ref = 1 AND invoice_location IS NULL",
        "UPDATE member SET receipt_location = 1, invoice_location = 1 WHERE individual_ref = 1",
        "UPDATE location SET display_name = null, address1 = 'a', address2 = null, address3 = null, town = null, "
        "county = null, postcode = null, country = null, country_ref = null, region1 = null, region2 = null WHERE "
        "location_ref = 1",
        "UPDATE contact_loc SET type = 1, differentiator = null, main_location = 'Y', valid_from = GetDate(), "
        "valid_to = '2024-01-01', comments = null WHERE cont_loc_ref = 1",
        "SELECT location_ref FROM contact_loc WHERE cont_loc_ref = 1",
        "UPDATE organisation_loc SET edit_link = 1 WHERE org_loc_ref = 1",
        "UPDATE individual_loc SET valid_to = getdate() WHERE ind_loc_ref = 1",
        "SELECT l.location_ref, isNull(ll.Differentiator, '') AS differentiator, isNull(l.display_name, '') AS "
        "display_name, isNull(ll.main_location, '') AS main_location, isNull(ll.type, '') AS type, "
        "isNull(l.address1, '') AS address1, isNull(l.address2, '') AS address2, isNull(l.address3, '') AS address3, "
        "isNull(l.town, '') AS town, isNull(l.county, '') AS county, isNull(l.postcode, '') AS postcode, "
        "isNull(l.country, '') AS country, isNull(l.country_ref, 0) AS country_ref, isNull(ll.comments, '') AS "
        "comments FROM organisation_loc ll JOIN location l ON l.location_ref = ll.location_ref  WHERE ll.org_loc_ref "
        "= 1",
        "SELECT display_name, building_number, building_name, address1, address2, address3, town, county, postcode, "
        "country FROM location l WHERE l.location_ref = 1",
        // telephone numbers and lookups
        "INSERT INTO telephone (individual_ref, organisation_ref, type, std_code, number, extension, main_number, "
        "comments, valid_from, valid_to, Contact_Ref) VALUES (1, Null, 3, '01', '2', Null, 'Y', Null, Null, Null, "
        "Null )",
        "UPDATE telephone SET main_number = 'N' WHERE type IN (SELECT lookup_ref FROM lookup INNER JOIN lookup_type ON "
        "lookup_type.lookup_type_ref = lookup.lookup_type_ref WHERE lookup_code like 'FAX%' AND "
        "lookup_type.lookup_type_code = 'TELT') AND organisation_ref=0",
        "SELECT l.lookup_code AS lookup_code FROM lookup l, telephone t WHERE l.lookup_ref = t.type AND "
        "t.telephone_ref =1",
        "SELECT isNull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
        "l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
        "l.valid_to > getdate()) ORDER BY l.lookup_full_desc",
        // labels, settings, name templates, form validation
        "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND web_text_label = 'Town' AND text_id = 1",
        "INSERT into web_text (web_text_label, web_text_area, text_id) VALUES ('Town', 'General', 1)",
        "SELECT setting FROM web_config WHERE global_config = 'globalEnablePaf'",
        "SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = 'Salutation'",
        "INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime) VALUES ('g', 1, GETDATE()) ",
        "INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES ('g', 'n', 'v', GETDATE()) ",
        "SELECT fvd.Name, fvd.Value, (SELECT COUNT('X') FROM FormValidatorData fvd2 WHERE fvd2.FormGuid = "
        "fvd.FormGuid AND fvd2.Name IN (SELECT fvd3.Name FROM FormValidatorData fvd3 WHERE fvd3.FormGuid = "
        "fvd.FormGuid AND fvd3.Name = fvd.Name)) AS NameCount FROM FormValidatorData fvd WHERE fvd.FormGuid = 'g' "
        "ORDER BY fvd.Name ASC ",
        "SELECT COUNT('X') AS FormFoundCount FROM FormValidator fv WHERE fv.FormGuid = 'g' AND fv.Securita = 1 ",
        // mail merge and the duplicate search
        "SELECT m.merge_field , m.merge_sql FROM web_mailmerge m JOIN web_mailmerge_permission p ON "
        "p.web_mailmerge_ref = m.web_mailmerge_ref AND web_mailmerge_group_ref = 1 ORDER BY m.merge_description",
        "SELECT isNull(individual_ref,0), isNull(organisation_ref,0) FROM email WHERE email_ref= 1",
        "SELECT isNull(email_address,'') FROM email WHERE email_ref= 1",
        "SELECT member_ref FROM member WHERE organisation_ref = 1",
        "SELECT member_ref,member.individual_ref FROM member INNER JOIN individual a0 ON a0.individual_ref = "
        "member.individual_ref INNER JOIN organisation_loc a1 ON a1.organisation_ref = member.organisation_ref INNER "
        "JOIN location a2 ON a2.location_ref = a1.location_ref INNER JOIN email a3 ON a3.individual_ref = "
        "member.individual_ref INNER JOIN lookup e ON e.lookup_ref = a3.type AND e.lookup_code not like 'WWW%' WHERE "
        "1=1  AND a0.surname = 'x' AND a2.postcode = 'y'",
        // the CPD statement (dates are formatted by the server; the columns are what matters here)
        "SELECT ip.value AS programmeValue, ip.start_date AS programmeStart, ip.end_date AS programmeEnd, "
        "ips.lookup_full_desc AS programmeStatus, cgl.lookup_full_desc AS programmeGrade, cp.description AS "
        "programmeName, cpu.lookup_full_desc AS programmeUnit FROM cpd_programme cp, ind_programme ip LEFT JOIN "
        "lookup ips ON ip.status = ips.lookup_ref LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN "
        "lookup cgl ON cg.grade_lookup_ref = cgl.lookup_ref, lookup cpu WHERE cp.programme_ref = ip.programme_ref AND "
        "cpu.lookup_ref = cp.unit AND ip.ind_prog_ref = 1",
        "SELECT cp.period_ref AS periodRef, cp.description AS periodDesc, ip.value AS periodValue, ip.start_date AS "
        "periodStart, ip.end_date AS periodEnd, cgl.lookup_full_desc AS periodGrade, cc.description AS courseDesc, "
        "ic.value AS courseValue, ic.detail AS courseDescription, isNull(co.description, '') AS obj_desc, "
        "ic.start_date AS courseStart, ic.end_date AS courseEnd FROM ind_period ip  LEFT JOIN cpd_grade cg ON "
        "ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON cg.grade_lookup_ref = cgl.lookup_ref, cpd_period cp, "
        "ind_cpd ic LEFT JOIN cpd_source cs ON cs.ind_cpd_ref = ic.ind_CPD_ref LEFT JOIN cpd_object co ON "
        "co.object_ref = cs.object_ref, cpd_course cc WHERE cp.period_ref = ip.period_ref AND cc.course_ref = "
        "ic.course_ref AND ip.ind_period_ref = ic.ind_period_ref AND ip.ind_prog_ref = 1 ORDER BY ip.start_date asc, "
        "ip.end_date asc, ic.start_date asc, ic.end_date asc",
        // type drop-downs and the postcode lookup, with bound values
        "SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (?, ?) AND (lookup_code IS NULL OR "
        "lookup_code NOT LIKE ? ESCAPE '\\') ORDER BY lookup_full_desc",
        "SELECT address1, address2, address3, town, county, postcode, country FROM postcode WHERE postcode_key = ? "
        "ORDER BY address1",
    };
    // EXPECT and not ASSERT, so one run lists every statement that does not fit the schema, each
    // with SQLite's message and its text. The rewritten copy of the SQL lives until the prepare
    // has returned, and no tail pointer into it is requested.
    for (const char* sql : statements) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.handle(), with_ifnull(sql).c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db.handle()) << "\n  in: " << sql;
        // After a failed prepare the pointer is null, and finalizing null does nothing.
        sqlite3_finalize(statement);
    }
}

// One call and the shape of its expected result. The columns are compared by order and exact case,
// so renaming or reordering a column in a script fails here even where SQLite itself would not
// care.
struct ProcedureCase {
    std::string name;
    Arguments arguments;
    std::vector<std::string> columns;  // empty: the procedure returns no rows
    size_t rows;                       // rows expected on the demo data
};

TEST(DatabaseScripts, EveryProcedureRunsAndGivesTheColumnsItsCallersRead) {
    // All cases share this database, so each sees what the ones before it changed. The eight
    // reading procedures come first and the four updates last, which keeps the expected row counts
    // tied to the demo data as loaded.
    ScriptDatabase db(true);
    // Callers double apostrophes before they pass a text. Binding does not undo that, so the
    // procedure receives both characters, and a body has to cope with them.
    const std::string doubled = "O''Brien";
    const ProcedureCase cases[] = {
        {"usp_getReportDefRefsFromReportRef",
         {{"ReportRef", int64_t{1}}},
         {"ReportParameterDefinition_REF", "ParameterName", "ParameterDefaultValue", "ParameterPrompt",
          "ParameterValueType"},
         5},
        {"usp_getReportParameterPropsFromPageInstanceRef",
         {{"PageInstanceRef", int64_t{1}}},
         {"ReportParameterDefinition_REF", "rpParameterUserDefined", "rpParametername", "rpparametervalue",
          "ParameterPrompt", "rpparameterValueType", "reportparameter_REF", "parameterpublic"},
         2},
        {"usp_getReportDefParamPropsFromReportDefRef",
         {{"ParameterDefinitionRef", int64_t{2}}},
         {"ParameterName", "ParameterPassName", "ParameterDefaultValue", "ParameterValueType", "ParameterOrder",
          "ParameterPrompt"},
         1},
        {"usp_getReportPropsFromReportRef",
         {{"ReportRef", int64_t{1}}},
         {"ReportName", "ReportFileNameOld", "ReportFileNameNew", "ReportStatus", "ASPFileNameNew"},
         1},
        {"usp_getReportPageInstsRefFromReportRef", {{"ReportRef", int64_t{1}}}, {"ReportPageInstance_Ref"}, 2},
        {"usp_getReportDefParamPropsFromReportRef",
         {{"ReportRef", int64_t{1}}},
         {"ReportParameterDefinition_REF", "Report_REF", "parameterpassname", "Parametername", "ParameterDefaultValue",
          "ParameterValueType", "ParameterOrder", "ParameterPrompt"},
         5},
        {"usp_getnextPageInstanceRefFromReportRef", {{"ReportRef", int64_t{1}}}, {"maxPageReport_Ref"}, 1},
        {"usp_getReportPageInstanceFromRptPgInstanceRef",
         {{"PageInstanceRef", int64_t{1}}},
         {"Report_REF", "PageName", "PageReport_REF", "PageReportStatus"},
         1},
        {"usp_updateReport",
         {{"ReportRef", int64_t{1}}, {"ReportName", doubled}, {"ReportStatus", int64_t{2}}, {"ContextUser", doubled}},
         {},
         0},
        {"usp_updateReportPageInstance",
         {{"ReportPageInstanceRef", int64_t{1}},
          {"PageName", doubled},
          {"PageReportRef", int64_t{1}},
          {"PageReportStatus", int64_t{2}},
          {"ContextUser", doubled}},
         {},
         0},
        {"usp_updateReportParameter",
         {{"ParameterRef", int64_t{1}},
          {"ParameterName", doubled},
          {"ParameterValue", doubled},
          {"ParameterPrompt", doubled},
          {"ParameterUserDefined", int64_t{1}},
          {"ParameterValueType", int64_t{3}},
          {"ParameterContextRef", doubled},
          {"ParameterPublic", int64_t{0}}},
         {},
         0},
        {"usp_updateXrefReportParamTable",
         {{"ReportPageInstanceRef", int64_t{1}},
          {"ReportParameterDefRef", int64_t{1}},
          {"ReportParameterRef", int64_t{1}},
          {"UserContext", doubled}},
         {},
         0},
    };
    for (const ProcedureCase& c : cases) {
        // Adds the procedure's name to any failure inside the loop, as the checks below do not
        // mention it.
        SCOPED_TRACE(c.name);
        CallResult result = db.call(c.name, c.arguments);
        // For an update procedure both sides are empty, which also shows that its body has no
        // row-returning select other than a possible RETURN_VALUE; the third check rules that one
        // out too.
        EXPECT_EQ(result.columns, c.columns);
        EXPECT_EQ(result.rows.size(), c.rows);
        EXPECT_FALSE(result.return_value.has_value());
    }

    // The two inserts give the new key as their return value and no rows.
    CallResult page = db.call(
        "usp_insertNewPageInstance",
        {{"ReportRef", int64_t{1}}, {"PageName", doubled}, {"PageReportRef", int64_t{2}}, {"ContextUser", doubled}});
    EXPECT_TRUE(page.columns.empty());
    // The expected key is read back after the insert, so it does not depend on how many pages the
    // demo data has. An empty return value is unequal to any number and fails.
    EXPECT_EQ(page.return_value, std::stoll(db.single("SELECT max(ReportPageInstance_Ref) FROM report_page_instance")));
    CallResult parameter = db.call("usp_insertNewReportParameter", {{"ParameterName", doubled},
                                                                    {"ParameterValue", std::string("x")},
                                                                    {"ParameterPrompt", std::string("p")},
                                                                    {"ParameterUserDefined", int64_t{0}},
                                                                    {"ParameterValueType", int64_t{3}},
                                                                    {"ParameterContextRef", std::string("u")},
                                                                    {"ParameterPublic", int64_t{1}}});
    EXPECT_TRUE(parameter.columns.empty());
    // The demo data has six parameter rows and the update cases above add none, so the insert is
    // given key 7. Adding a parameter to the demo script changes this number.
    EXPECT_EQ(parameter.return_value, std::optional<int64_t>(7));

    // Every procedure the callers use exists, and no other.
    EXPECT_EQ(db.single("SELECT count(*) FROM sys_procedure"), "14");
}

TEST(DatabaseScripts, SavedTextsAreStoredWithoutTheCallersDoubling) {
    ScriptDatabase db(true);
    // Saving twice must not double the apostrophe again: the stored text is the text itself.
    for (int save = 0; save < 2; ++save) {
        // The two apostrophes in a row are two characters to C++ as well, so the procedure
        // receives the doubled form both times and must store a single one.
        db.call("usp_updateReport", {{"ReportRef", int64_t{1}},
                                     {"ReportName", std::string("Members of St Alban''s")},
                                     {"ReportStatus", int64_t{1}},
                                     {"ContextUser", std::string("o''neill")}});
    }
    EXPECT_EQ(db.call("usp_getReportPropsFromReportRef", {{"ReportRef", int64_t{1}}}).rows[0][0],
              "Members of St Alban's");
    // The user name comes in doubled too. It is read from the table directly because
    // usp_getReportPropsFromReportRef does not return it.
    EXPECT_EQ(db.single("SELECT ContextUser FROM report WHERE Report_REF = 1"), "o'neill");

    CallResult inserted = db.call("usp_insertNewPageInstance", {{"ReportRef", int64_t{1}},
                                                                {"PageName", std::string("King''s Road")},
                                                                {"PageReportRef", int64_t{2}},
                                                                {"ContextUser", std::string("demo")}});
    // ASSERT stops the test here if no key came back, since the next call dereferences the
    // optional.
    ASSERT_TRUE(inserted.return_value);
    CallResult page =
        db.call("usp_getReportPageInstanceFromRptPgInstanceRef", {{"PageInstanceRef", *inserted.return_value}});
    // The row holds Report_REF, PageName, PageReport_REF and PageReportStatus. The insert was
    // given no status, so the last "1" is set by the scripts.
    EXPECT_EQ(page.rows.at(0), (std::vector<std::string>{"1", "King's Road", "2", "1"}));
}

TEST(DatabaseScripts, APageInstanceHoldsOneSavedValuePerDefinition) {
    ScriptDatabase db(true);
    // Saves in two steps, as a value must exist before it can be linked: the insert returns the
    // new key, and the second call ties that key to definition 1 on page instance 1. The public
    // flag is passed as -1 to show that a true value other than 1 is accepted.
    auto save_new_value = [&](const std::string& value) {
        CallResult parameter = db.call("usp_insertNewReportParameter", {{"ParameterName", std::string("Town")},
                                                                        {"ParameterValue", value},
                                                                        {"ParameterPrompt", std::string("Town")},
                                                                        {"ParameterUserDefined", int64_t{0}},
                                                                        {"ParameterValueType", int64_t{3}},
                                                                        {"ParameterContextRef", std::string("demo")},
                                                                        {"ParameterPublic", int64_t{-1}}});
        db.call("usp_updateXrefReportParamTable", {{"ReportPageInstanceRef", int64_t{1}},
                                                   {"ReportParameterDefRef", int64_t{1}},
                                                   {"ReportParameterRef", *parameter.return_value},
                                                   {"UserContext", std::string("demo")}});
    };
    // A set that saves without keeping the returned keys inserts again on every save.
    save_new_value("York");
    // Each save adds a parameter row and must drop the one it replaces: six rows become seven with
    // York, then six once the demo value is gone, and the same again when Hull replaces York.
    save_new_value("Hull");

    CallResult saved = db.call("usp_getReportParameterPropsFromPageInstanceRef", {{"PageInstanceRef", int64_t{1}}});
    // ASSERT, because the rows are indexed below. A third row would mean that York and Hull were
    // both still linked to definition 1.
    ASSERT_EQ(saved.rows.size(), 2u);  // definitions 1 and 2, in definition order
    EXPECT_EQ(saved.rows[0][0], "1");
    // Column 3 is rpparametervalue and column 7, checked next, is parameterpublic, in the column
    // order given for this procedure in the cases above.
    EXPECT_EQ(saved.rows[0][3], "Hull");
    EXPECT_EQ(saved.rows[0][7], "1");  // a true flag of any value is stored as 1
    // The parameter rows that were replaced can no longer be reached and are gone (the other four
    // belong to page instance 2).
    EXPECT_EQ(db.single("SELECT count(*) FROM report_parameter"), "6");
}

TEST(DatabaseScripts, NextPageNumberStartsFromZero) {
    ScriptDatabase db(true);
    // Report 2 is created without any page instance. A plain max() over no rows would give NULL,
    // which would read as "<null>" and fail the next check.
    db.exec("INSERT INTO report (Report_REF, ReportName) VALUES (2, 'Empty')");
    EXPECT_EQ(db.call("usp_getnextPageInstanceRefFromReportRef", {{"ReportRef", int64_t{2}}}).rows.at(0).at(0), "0");
    // The demo data gives report 1 two page instances, so this answer changes if pages are added
    // to it there.
    EXPECT_EQ(db.call("usp_getnextPageInstanceRefFromReportRef", {{"ReportRef", int64_t{1}}}).rows.at(0).at(0), "2");
}

// Every text column with a width refuses a longer text by a check named after it, which the back end
// reports as the column and its width: a table added later cannot forget it.
TEST(DatabaseScripts, EveryTextColumnChecksItsWidth) {
    ScriptDatabase db(false);
    const CallResult columns = db.query(
        "SELECT m.name, p.name, p.type, m.sql FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND (p.type LIKE '%char(%')");
    // With no columns found the loop would check nothing and the test would pass, so an empty list
    // has to fail.
    ASSERT_FALSE(columns.rows.empty());
    for (const auto& row : columns.rows) {
        const std::string &table = row[0], &column = row[1], &type = row[2], &sql = row[3];
        // Takes the digits between the brackets: in "varchar(50)" they stand at 7 and 10, so two
        // characters from position 8 give "50".
        const std::string width = type.substr(type.find('(') + 1, type.find(')') - type.find('(') - 1);
        // A column c of table t declared varchar(50) must have CONSTRAINT "t.c varchar(50)" CHECK
        // (length(c) <= 50). The text is searched for literally, so spacing, case and the type's
        // spelling in schema.sql have to match it exactly.
        const std::string check =
            "CONSTRAINT \"" + table + "." + column + " " + type + "\" CHECK (length(" + column + ") <= " + width + ")";
        EXPECT_NE(sql.find(check), std::string::npos) << table << "." << column;
    }
}

// Makes an earlier database by taking away from the current schema what the upgrade adds, runs the
// upgrade and compares the results. A later addition to upgrade.sql needs a matching removal and
// comparison here. Names, types and column order are compared; defaults and constraints are not.
TEST(DatabaseScripts, UpgradeBringsAnEarlierDatabaseToTheSchema) {
    ScriptDatabase current(false);
    // Joins the columns into one text so that a single comparison covers them all. SQLite puts an
    // added column last, so a column that the upgrade adds by ALTER TABLE has to stand last in
    // schema.sql as well.
    const std::string columns =
        "SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('FormValidator')";
    ScriptDatabase earlier(false);
    earlier.exec("ALTER TABLE FormValidator DROP COLUMN PagePath");
    // Both removals throw if the schema lacks the thing removed. That matters for the comparison
    // below, as a table missing from both databases would give "<null>" twice and look equal.
    earlier.exec("DROP TABLE site_account");
    earlier.exec(read_script("upgrade.sql"));
    EXPECT_EQ(earlier.single(columns), current.single(columns));
    const std::string accounts =
        "SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('site_account')";
    EXPECT_EQ(earlier.single(accounts), current.single(accounts));
}

TEST(DatabaseScripts, DemoDataHoldsWhatTheFormsAndSettingsNeed) {
    ScriptDatabase db(true);
    // Pairs of a query and the text that its first value must equal. A test such as count(*) > 0
    // gives "1" when true. Where names are listed with IN, the expected count is the length of the
    // list, 3 and 10 here, so the two must be changed together.
    const std::pair<const char*, const char*> checks[] = {
        // the default country of the address form
        {"SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref AND "
         "lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'",
         "1"},
        // fax types among the telephone types, web addresses among the e-mail types
        {"SELECT count(*) > 0 FROM lookup l JOIN lookup_type lt ON lt.lookup_type_ref = l.lookup_type_ref WHERE "
         "lt.lookup_type_code = 'TELT' AND l.lookup_code LIKE 'FAX%'",
         "1"},
        {"SELECT count(*) > 0 FROM email e JOIN lookup l ON l.lookup_ref = e.type WHERE l.lookup_code LIKE 'WWW%'",
         "1"},
        {"SELECT count(*) FROM app_profile WHERE section = 'LabelName' AND entry IN ('Salutation', 'KnownAs', "
         "'Label') AND trim(value) <> ''",
         "3"},
        {"SELECT count(*) FROM web_config WHERE global_config IN ('globalShowLabel', 'globalLabelsMyIPOnly', "
         "'globalLablesIPAddress', 'globalEnablePaf', 'globalDisplayAsReadOnly', 'globalEmailUpd', "
         "'globalPortalEmailUpd', 'globalTeleUpd', 'globalTelNoDisp', 'globalNewUpdate')",
         "10"},
        {"SELECT count(*) FROM web_text WHERE text_id = 1 AND web_text_area = 'General'", "41"},
        // every member has an account name, and the apostrophe and non-Latin names survive
        {"SELECT count(*) FROM member WHERE account_name IS NULL", "0"},
        {"SELECT surname FROM individual WHERE individual_ref = 2", "O'Brien"},
        {"SELECT account_name FROM member WHERE member_ref = 4", "Ms Z \xC3\x85kesson"},
        {"SELECT count(*) FROM web_mailmerge m JOIN web_mailmerge_permission p ON p.web_mailmerge_ref = "
         "m.web_mailmerge_ref AND web_mailmerge_group_ref = 1",
         "7"},
    };
    for (const auto& [sql, expected] : checks) EXPECT_EQ(db.single(sql), expected) << sql;

    // Every merge query yields a value for the first member.
    for (const auto& row : db.query("SELECT merge_field, merge_sql FROM web_mailmerge").rows) {
        std::string sql = row[1];
        // "[/MEM]" is 6 characters long and marks the place of the member key; here it becomes
        // member 1. A merge query without the marker makes replace throw, which fails the test.
        // Only the first marker is filled in.
        sql.replace(sql.find("[/MEM]"), 6, "1");
        // Asks just for a row: a NULL reads as "<null>" and passes, so an empty field of member 1
        // is accepted, but a join that loses the member is not.
        EXPECT_NE(db.single(sql), "<no row>") << row[0];
    }
}

}  // namespace
