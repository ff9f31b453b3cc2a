// Loading a report of 10 page instances with 10 parameters each through the report classes, against
// the same stored procedure calls made bare through the database contract on one connection; and
// the render link of a page instance with 10 parameters, against the 10 digests it carries.
// Prints the ratios and the statements one load runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/strings.h"
#include "base/md5.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "ratio_reporter.h"
#include "reports/report.h"
#include "shared/module_state.h"

namespace {

namespace fs = std::filesystem;
using automation::decimal;
using automation::Variant;

// Each benchmark here is paired with a baseline that does the same underlying work without the
// report classes, and main divides the two times. All of them work on one throwaway SQLite
// database, filled the first time a benchmark asks for it. The load pair goes to that database in
// every iteration, while the link pair shares one report that is loaded once, before timing. Main
// prints the results first and then drops the database.
constexpr int kPages = 10, kParameters = 10;

// Owns the database file: the constructor creates and fills it, the destructor deletes it. The
// process id in the name keeps simultaneous runs apart.
struct Database {
    fs::path file = fs::temp_directory_path() / ("tamberlo257-reports-bench-" + std::to_string(::getpid()) + ".db");
    std::u16string cs;
    Database() {
        // A file left by an earlier process with the same id would otherwise clash with the fixed
        // keys inserted below.
        fs::remove(file);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
        auto c = db::Connection::Open(cs);
        c.Execute(u"INSERT INTO report (Report_REF, ReportName, ASPFileNameNew) VALUES (1, 'Bench', 'render.page')");
        for (int d = 1; d <= kParameters; ++d)
            c.Execute(
                u"INSERT INTO report_parameter_definition (ReportParameterDefinition_REF, Report_REF, "
                u"ParameterName, ParameterPassName, ParameterDefaultValue, ParameterValueType, ParameterOrder) "
                u"VALUES (" +
                decimal(d) + u", 1, 'Name " + decimal(d) + u"', 'p" + decimal(d) + u"', 'x', " +
                (d % 3 == 0 ? u"6" : u"3") + u", " + decimal(d) + u")");
        // Runs on across the pages, so every saved value has its own key: page 2, parameter 3 gets
        // row 13.
        int row = 0;
        for (int p = 1; p <= kPages; ++p) {
            c.Execute(
                u"INSERT INTO report_page_instance (ReportPageInstance_Ref, Report_REF, PageName, PageReport_REF) "
                u"VALUES (" +
                decimal(p) + u", 1, 'Page " + decimal(p) + u"', " + decimal(p) + u")");
            for (int d = 1; d <= kParameters; ++d) {
                ++row;
                // Every third value matches the definitions given type 6 above. The doubled quote
                // is SQL escaping inside the literal, so row 14 is stored as Value O'Brien & 14.
                const std::u16string value = d % 3 == 0 ? u"05/03/2004" : u"Value O''Brien & " + decimal(row);
                c.Execute(
                    u"INSERT INTO report_parameter (ReportParameter_REF, ParameterName, ParameterValue, "
                    u"ParameterValueType) VALUES (" +
                    decimal(row) + u", 'Name', '" + value + u"', 3)");
                // Ties the saved value to both its page and its definition.
                c.Execute(
                    u"INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, "
                    u"ReportParameterDefinition_REF, ReportParameter_REF) VALUES (" +
                    decimal(p) + u", " + decimal(d) + u", " + decimal(row) + u")");
            }
        }
        // LoadReport is given no connection string, so the shared one has to be set before any
        // report is loaded.
        shared::SetSharedConnectionString(cs);
    }
    ~Database() {
        // Pooled connections are closed before their file is deleted. The two suffixed names are
        // SQLite's write-ahead log files; removing one that does not exist is not an error.
        db::Connection::CloseIdle();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
};

// Made on first use and dropped at the end of main, while this thread's connection pool still exists.
std::unique_ptr<Database> the_database;
Database& database() {
    if (!the_database) the_database = std::make_unique<Database>();
    return *the_database;
}

// Overwritten by every iteration, so main prints the last load's count, or 0 when a filter left
// BM_LoadReport out.
uint64_t statements_per_load = 0;

void BM_LoadReport(benchmark::State& state) {
    // Called ahead of the loop so that creating and filling the database is not timed.
    database();
    for (auto _ : state) {
        const uint64_t before = db::statements_run();
        // A new object each time, so its construction and destruction count as part of the load.
        reports::Report report;
        report.LoadReport(1, u"bench", u"");
        statements_per_load = db::statements_run() - before;
        benchmark::DoNotOptimize(report.PageInstanceCount());
    }
    state.counters["statements"] = static_cast<double>(statements_per_load);
}
// The reporter divides times expressed in each benchmark's own unit, so both halves of a pair must
// use the same one: 2 ms against 1 ms gives 2, but against 1000 us it would give 0.002.
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMillisecond);

// Runs a procedure with one integer argument and reads every field of every row.
std::vector<std::vector<Variant>> rows_of(db::Connection& c, const char16_t* procedure, const char16_t* argument,
                                          int32_t value) {
    db::Command command(c, procedure);
    command.Append(
        db::Command::CreateParameter(argument, db::DataType::Integer, db::Direction::Input, 4, Variant(value)));
    std::vector<std::vector<Variant>> rows;
    for (db::Recordset rs = command.Execute(); !rs.EOF(); rs.MoveNext()) {
        // The reference stays valid while the row is filled, because rows grows again only on the
        // next pass.
        std::vector<Variant>& row = rows.emplace_back();
        for (int32_t i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Field(i));
    }
    return rows;
}

// The baseline: the procedure calls of one load in the same order, on one connection, no objects.
void BM_BareProcedureCalls(benchmark::State& state) {
    Database& d = database();
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = db::statements_run();
        // Opened inside the loop, so getting a connection and giving it up are timed too.
        db::Connection c = db::Connection::Open(d.cs);
        rows_of(c, u"usp_getReportPropsFromReportRef", u"ReportRef", 1);
        auto pages = rows_of(c, u"usp_getReportPageInstsRefFromReportRef", u"ReportRef", 1);
        // With 10 pages of 10 definitions and 10 saved rows, each page takes 3 + 20 calls; with
        // the two before the loop and the one after, that makes 233 calls per iteration.
        for (const auto& page : pages) {
            const int32_t ref = automation::CLng(page[0]);
            rows_of(c, u"usp_getReportPageInstanceFromRptPgInstanceRef", u"PageInstanceRef", ref);
            // Each parameter's definition is read once for its default entry and once for its saved row.
            auto definitions = rows_of(c, u"usp_getReportDefRefsFromReportRef", u"ReportRef", 1);
            // The first column of both lists is used as the definition's key in the loop below.
            auto saved = rows_of(c, u"usp_getReportParameterPropsFromPageInstanceRef", u"PageInstanceRef", ref);
            for (const auto* list : {&definitions, &saved})
                for (const auto& row : *list)
                    rows_of(c, u"usp_getReportDefParamPropsFromReportDefRef", u"ParameterDefinitionRef",
                            automation::CLng(row[0]));
        }
        rows_of(c, u"usp_getReportDefParamPropsFromReportRef", u"ReportRef", 1);
        statements = db::statements_run() - before;
    }
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_BareProcedureCalls)->Unit(benchmark::kMillisecond);

reports::Report& loaded_report() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; the static keeps the report from being loaded again. It outlives the database, which
    // main drops earlier.
    static reports::Report report = [] {
        database();
        reports::Report r;
        r.LoadReport(1, u"bench", u"");
        return r;
    }();
    return report;
}

void BM_ReportRenderURL(benchmark::State& state) {
    reports::Report& report = loaded_report();
    const std::u16string key = u"bench key";
    for (auto _ : state) benchmark::DoNotOptimize(report.ReportRenderURL(key, 1));
}
BENCHMARK(BM_ReportRenderURL)->Unit(benchmark::kMicrosecond);

// The baseline: the digests of the page instance's 10 values with the key, nothing else.
void BM_TenDigests(benchmark::State& state) {
    reports::Report& report = loaded_report();
    std::vector<std::u16string> texts;
    const reports::ReportParameterSet& set = *report.PageInstanceItem(Variant(int32_t{1}))->ParameterSet();
    // Items are numbered from 1. The value and key are joined here, before timing, so the loop
    // below measures digests alone; the key text must stay the same as in BM_ReportRenderURL.
    for (int16_t i = 1; i <= set.ParameterCount(); ++i)
        texts.push_back(set.Item(Variant(i))->ParameterValue() + u"bench key");
    // One iteration covers the whole set of values, to match one complete link.
    for (auto _ : state)
        for (const auto& t : texts) benchmark::DoNotOptimize(base::md5_hex(t));
}
BENCHMARK(BM_TenDigests)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    std::printf("statements per load: %llu\n", static_cast<unsigned long long>(statements_per_load));
    // The names must equal the benchmark functions' names exactly; if either half did not run, no
    // ratio is printed.
    reporter.print_ratio("BM_LoadReport", "BM_BareProcedureCalls");
    reporter.print_ratio("BM_ReportRenderURL", "BM_TenDigests");
    the_database.reset();
    return 0;
}
