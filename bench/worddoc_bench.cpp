// GenerateCPDDocument for a programme of 10 periods of 20 courses on the sample template, against
// the floor of any engine working on the file: copying the template plus one pugixml parse and
// save of its document part. Also times the save's durable write alone (the statement's bytes to a
// temporary file, synced and renamed into place), which the floor does not do. Prints the ratios
// at the end, with and without that write, and against a floor that also reads the statement's
// rows: the SELECTs the call runs, captured from it in SQLite's form and run bare, prepared once.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "automation/strings.h"
#include "base/file_contents.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "docx/atomic_file.h"
#include "ratio_reporter.h"
#include "worddoc/word_doc.h"

namespace {

namespace fs = std::filesystem;
using automation::decimal;

constexpr int kProgramme = 10, kPeriods = 10, kCourses = 20;

const fs::path kTemplate = fs::path(TAMBERLO257_SOURCE_DIR) / "site/cpd/statement-template.docx";

struct Database {
    fs::path folder = fs::temp_directory_path() / ("tamberlo257-worddoc-bench-" + std::to_string(::getpid()));
    fs::path file = folder / "bench.db";
    std::u16string cs;
    Database() {
        fs::create_directories(folder);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), true);
        auto c = db::Connection::Open(cs);
        c.Execute(
            u"INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, start_date, "
            u"end_date, status, grade_ref) VALUES (" +
            decimal(kProgramme) + u", 1, 1, 400, '2010-01-01', '2019-12-31', 80, 1)");
        for (int p = 0; p < kPeriods; ++p) {
            const std::u16string period = decimal(100 + p), year = decimal(2010 + p);
            c.Execute(u"INSERT INTO cpd_period (period_ref, programme_ref, description) VALUES (" + period +
                      u", 1, 'Year " + decimal(p + 1) + u"')");
            c.Execute(
                u"INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, "
                u"grade_ref) VALUES (" +
                period + u", " + decimal(kProgramme) + u", " + period + u", 40, '" + year + u"-01-01', '" + year +
                u"-12-31', 2)");
            for (int k = 0; k < kCourses; ++k) {
                const std::u16string key = decimal(1000 + p * kCourses + k);
                c.Execute(
                    u"INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, "
                    u"end_date) VALUES (" +
                    key + u", " + period + u", " + decimal(1 + k % 3) + u", 2, 'Session " + decimal(k + 1) +
                    u" of the year', '" + year + u"-02-" + decimal(10 + k % 18) + u"', '" + year + u"-02-" +
                    decimal(10 + k % 18) + u"')");
                if (k % 2 == 0) c.Execute(u"INSERT INTO cpd_source (ind_cpd_ref, object_ref) VALUES (" + key + u", 1)");
            }
        }
    }
    ~Database() {
        db::Connection::CloseIdle();
        fs::remove_all(folder);
    }
};

// Made in main: the thread's connection pool must still exist when the database is removed.
Database* the_database = nullptr;
Database& database() {
    return *the_database;
}

void BM_GenerateCPDDocument(benchmark::State& state) {
    Database& d = database();
    worddoc::WordDoc doc;
    doc.DNSConnectionString = d.cs;
    doc.IndProgrammeRef = kProgramme;
    doc.LetWordTableFormat(1);
    doc.AddSqlBookMark(u"SELECT label_name AS member_name, 1 AS HomeAddress FROM individual WHERE individual_ref = 1");
    const std::u16string templ = automation::from_utf8(kTemplate.string());
    const std::u16string out = automation::from_utf8((d.folder / "statement.docx").string());
    for (auto _ : state) {
        if (!doc.GenerateCPDDocument(templ, out, u"", automation::Variant::missing()))
            state.SkipWithError(automation::to_utf8(doc.ErrDesc).c_str());
    }
}
BENCHMARK(BM_GenerateCPDDocument)->Unit(benchmark::kMillisecond);

// The save's durable write of a statement as the one above makes it.
void BM_DurableWriteOfTheStatement(benchmark::State& state) {
    Database& d = database();
    const auto bytes = base::read_file_contents(d.folder / "statement.docx");
    if (!bytes) {
        state.SkipWithError("no statement: BM_GenerateCPDDocument runs first");
        return;
    }
    const fs::path out = d.folder / "durable.docx";
    for (auto _ : state) docx::write_file_atomically(out, *bytes);
    state.counters["bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_DurableWriteOfTheStatement)->Unit(benchmark::kMillisecond);

// The SELECTs SQLite runs while capturing is on, as run (their values in the text).
bool capturing = false;
std::vector<std::string> captured;
int trace(unsigned, void*, void* p, void*) {
    if (!capturing) return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (sql && std::string_view(sql).starts_with("SELECT")) captured.emplace_back(sql);
    sqlite3_free(sql);
    return 0;
}
int install_trace(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, nullptr);
    return SQLITE_OK;
}

// The statement's queries as one GenerateCPDDocument runs them.
std::vector<std::string> statement_queries() {
    Database& d = database();
    worddoc::WordDoc doc;
    doc.DNSConnectionString = d.cs;
    doc.IndProgrammeRef = kProgramme;
    doc.AddSqlBookMark(u"SELECT label_name AS member_name, 1 AS HomeAddress FROM individual WHERE individual_ref = 1");
    captured.clear();
    capturing = true;
    doc.GenerateCPDDocument(automation::from_utf8(kTemplate.string()),
                            automation::from_utf8((d.folder / "captured.docx").string()), u"",
                            automation::Variant::missing());
    capturing = false;
    return captured;
}

// The floor: copy the template, read its document part from the zip, parse it and write it out;
// with read_rows, also run the statement's queries bare, reading every row.
void copy_and_parse(benchmark::State& state, bool read_rows) {
    Database& d = database();
    const fs::path out = d.folder / "copy.docx";
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> queries;
    if (read_rows) {
        sqlite3_open_v2(d.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        for (const std::string& sql : statement_queries()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK)
                queries.push_back(s);
        }
        state.counters["queries"] = static_cast<double>(queries.size());
    }
    for (auto _ : state) {
        for (sqlite3_stmt* s : queries) {
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            sqlite3_reset(s);
        }
        fs::copy_file(kTemplate, out, fs::copy_options::overwrite_existing);
        std::string bytes = *base::read_file_contents(kTemplate);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_stat_t stat;
        zip_stat(archive, "word/document.xml", 0, &stat);
        std::string xml(stat.size, '\0');
        zip_file_t* entry = zip_fopen(archive, "word/document.xml", 0);
        zip_fread(entry, xml.data(), xml.size());
        zip_fclose(entry);
        zip_discard(archive);
        zip_error_fini(&error);
        pugi::xml_document document;
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        std::ostringstream saved;
        document.save(saved, "", pugi::format_raw);
        benchmark::DoNotOptimize(saved.str());
    }
    for (sqlite3_stmt* s : queries) sqlite3_finalize(s);
    if (db) sqlite3_close_v2(db);
}

void BM_CopyAndParseTemplate(benchmark::State& state) {
    copy_and_parse(state, false);
}
BENCHMARK(BM_CopyAndParseTemplate)->Unit(benchmark::kMillisecond);

void BM_CopyParseAndReadRows(benchmark::State& state) {
    copy_and_parse(state, true);
}
BENCHMARK(BM_CopyParseAndReadRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(install_trace));
    Database database;
    the_database = &database;
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_GenerateCPDDocument", "BM_CopyAndParseTemplate");
    const double ours = reporter.time("BM_GenerateCPDDocument"), floor = reporter.time("BM_CopyAndParseTemplate"),
                 durable = reporter.time("BM_DurableWriteOfTheStatement");
    if (ours > 0 && floor > 0 && durable > 0)
        std::printf(
            "ratio: a CPD document = %.2f x its floor; the save's durable write takes %.2f ms of its %.2f ms, "
            "without it %.2f x the floor (aim <= 3)\n",
            ours / floor, durable, ours, (ours - durable) / floor);
    reporter.print_ratio("BM_GenerateCPDDocument", "BM_CopyParseAndReadRows");
    if (const double rows = reporter.time("BM_CopyParseAndReadRows"); ours > 0 && rows > 0 && durable > 0)
        std::printf("ratio: a CPD document without the durable write = %.2f x the floor that also reads its rows\n",
                    (ours - durable) / rows);
    return 0;
}
