// GetSingleValue and GetWebText on the pooled SQLite back end against the same SELECT run as a bare
// prepared sqlite3 statement in this process; and one statement run 10,000 times with different
// literal values through ExecuteSql (and GetSingleValue) against the same statement prepared once
// and bound bare, with the literals lifted into parameters and without. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "automation/dictionary.h"
#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "ratio_reporter.h"
#include "shared/db_helpers.h"
#include "shared/labels.h"
#include "shared/module_state.h"

namespace {

namespace fs = std::filesystem;

// Measures what the library's query functions cost over plain sqlite3 calls that do matching work.
// The benchmarks share one database file, built when the first of them calls database(), ahead of
// its timed loop. The bare ones open their own connection to that file, while the others go
// through shared:: functions, by an explicit connection string or the shared one. Those that
// change the shared string or the module state put it back for the benchmarks after them. main
// runs them all, then prints the ratios.
struct Database {
    fs::path file = fs::temp_directory_path() / ("tamberlo257-bench-" + std::to_string(::getpid()) + ".db");
    std::u16string cs;
    Database() {
        // A process id can come round again, so a file left by an earlier run may already have
        // this name.
        fs::remove(file);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
        auto c = db::Connection::Open(cs);
        // Labels run from L1 to L200, all with text_id 1; the label lookups below ask for L57, and
        // the varying selects cycle through 200 refs to match.
        for (int i = 1; i <= 200; ++i)
            c.Execute(u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('General', 'L" +
                      automation::decimal(i) + u"', 1, 'Text " + automation::decimal(i) + u"')");
        shared::SetSharedConnectionString(cs);
        // Has to equal the text_id of the rows above, which the bare label query also asks for.
        shared::module_state().text_id = 1;
    }
    ~Database() {
        // Connections must be closed before their files go. This call names no connection string,
        // and the benchmarks use two for this file: cs alone and cs with a suffix.
        db::Connection::CloseIdle();
        fs::remove(file);
        // In WAL mode SQLite keeps two more files, named by adding -wal and -shm to the database's
        // full file name.
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
};

Database& database() {
    // Built on the first call and destroyed at program exit, so the file outlasts every benchmark.
    static Database d;
    return d;
}

// The baseline: one prepared statement of the bare sqlite3 API, stepped and reset each time.
void bare_select(benchmark::State& state, const char* sql) {
    Database& d = database();
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    for (auto _ : state) {
        sqlite3_step(s);
        // Copies the text out because SQLite's buffer is good only until the next step or reset.
        // The size comes in bytes, two to a char16_t: "Text 57" is 14 bytes, so 7 characters.
        std::u16string text(static_cast<const char16_t*>(sqlite3_column_text16(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes16(s, 0)) / 2);
        benchmark::DoNotOptimize(text);
        sqlite3_reset(s);
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_BarePreparedSelect(benchmark::State& state) {
    bare_select(state, "SELECT web_text FROM web_text WHERE web_text_ref = 57");
}
BENCHMARK(BM_BarePreparedSelect);

void BM_BareLabelSelect(benchmark::State& state) {
    // The literals stand in the SQL, but it is prepared once outside the loop, so no parsing is
    // timed.
    bare_select(state,
                "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND web_text_label = 'L57' "
                "AND text_id = 1");
}
BENCHMARK(BM_BareLabelSelect);

// 10,000 runs of one statement with a different literal value each time.
constexpr int kRuns = 10000;

// The baseline: prepared once, each run binds its values, steps and resets.
void BM_BareBoundInsert(benchmark::State& state) {
    Database& d = database();
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Each insert commits by itself; in WAL mode with synchronous=NORMAL a commit does not wait
    // for a disk sync, which would otherwise dominate the time.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES (?, ?, ?, ?)",
                       -1, &s, nullptr);
    int i = 0;
    for (auto _ : state) {
        ++i;
        // A bound value needs no escaping, so the quote in O'Neil is written once here, and
        // doubled in the SQL text of the ExecuteSql version.
        const std::u16string label = u"Bare " + automation::decimal(i), text = u"O'Neil " + automation::decimal(i);
        sqlite3_bind_text16(s, 1, u"Bench", -1, SQLITE_STATIC);
        // The length is in bytes, hence the doubling: "Bare 7" has 6 characters and passes 12.
        // SQLITE_TRANSIENT makes SQLite copy the text, as a binding outlives the reset while these
        // strings end with the iteration.
        sqlite3_bind_text16(s, 2, label.data(), static_cast<int>(label.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, i);
        sqlite3_bind_text16(s, 4, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("the bare insert failed");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}
// The fixed count keeps the library from choosing its own, so each insert benchmark adds the same
// number of rows per run.
BENCHMARK(BM_BareBoundInsert)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);

void insert_through_execute_sql(benchmark::State& state, const std::u16string& connection_string) {
    database();
    int i = 0;
    for (auto _ : state) {
        ++i;
        // The statement text differs on every pass: for i = 7 the values are 'Bench', 'Ours 7', 7
        // and 'O''Neil 7', which is stored as O'Neil 7.
        shared::ExecuteSql(
            u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('Bench', "
            u"'Ours " +
                automation::decimal(i) + u"', " + automation::decimal(i) + u", 'O''Neil " + automation::decimal(i) +
                u"')",
            connection_string);
    }
}
void BM_ExecuteSqlInsert(benchmark::State& state) {
    insert_through_execute_sql(state, database().cs);
}
BENCHMARK(BM_ExecuteSqlInsert)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);
void BM_ExecuteSqlInsertWritten(benchmark::State& state) {
    // The suffix turns off the lifting of literals into parameters, so each run's SQL is used as
    // written.
    insert_through_execute_sql(state, database().cs + u";Parameterization=None");
    // Makes the plain string the shared one again, as later benchmarks such as BM_GetSingleValue
    // pass none and would depend on it.
    shared::SetSharedConnectionString(database().cs);
}
BENCHMARK(BM_ExecuteSqlInsertWritten)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);

void BM_BareBoundSelect(benchmark::State& state) {
    Database& d = database();
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT web_text FROM web_text WHERE web_text_ref = ?", -1, &s, nullptr);
    int i = 0;
    for (auto _ : state) {
        // Gives refs 1 to 200 and starts over: i = 199 gives 200, i = 200 gives 1. Over 10,000
        // runs each ref is read 50 times. Binding is allowed here because the statement was reset
        // at the end of the last pass.
        sqlite3_bind_int(s, 1, i++ % 200 + 1);
        sqlite3_step(s);
        std::u16string text(static_cast<const char16_t*>(sqlite3_column_text16(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes16(s, 0)) / 2);
        benchmark::DoNotOptimize(text);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_BareBoundSelect)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);

// Goes through the refs in the same order as BM_BareBoundSelect, so both read the same rows; only
// the way the value reaches the statement differs.
void select_through_get_single_value(benchmark::State& state, const std::u16string& connection_string) {
    database();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shared::GetSingleValue(
            u"SELECT web_text FROM web_text WHERE web_text_ref = " + automation::decimal(i++ % 200 + 1),
            connection_string));
}
void BM_GetSingleValueVarying(benchmark::State& state) {
    select_through_get_single_value(state, database().cs);
}
BENCHMARK(BM_GetSingleValueVarying)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);
void BM_GetSingleValueVaryingWritten(benchmark::State& state) {
    select_through_get_single_value(state, database().cs + u";Parameterization=None");
    shared::SetSharedConnectionString(database().cs);
}
BENCHMARK(BM_GetSingleValueVaryingWritten)->Iterations(kRuns)->Unit(benchmark::kMicrosecond);

void BM_GetSingleValue(benchmark::State& state) {
    database();
    // Built once outside the loop, so the same text is sent each time and its construction is not
    // timed.
    const std::u16string sql = u"SELECT web_text FROM web_text WHERE web_text_ref = 57";
    for (auto _ : state) benchmark::DoNotOptimize(shared::GetSingleValue(sql));
}
BENCHMARK(BM_GetSingleValue);

void BM_GetWebTextFromTable(benchmark::State& state) {
    database();
    // With no dictionary of page texts set, the text has to come from the table.
    shared::module_state().show_text = nullptr;
    // Label mode off through the page's web-config dictionary, as a site page supplies it.
    auto config = std::make_shared<automation::Dictionary>();
    config->Add(automation::Variant(u"globalShowLabel"), automation::Variant(u"false"));
    shared::module_state().web_config = config;
    for (auto _ : state) benchmark::DoNotOptimize(shared::GetWebText(u"General", u"L57", u"d"));
    shared::module_state().web_config = nullptr;
}
BENCHMARK(BM_GetWebTextFromTable);

void BM_GetWebTextFromDictionary(benchmark::State& state) {
    database();
    auto config = std::make_shared<automation::Dictionary>();
    config->Add(automation::Variant(u"globalShowLabel"), automation::Variant(u"false"));
    auto text = std::make_shared<automation::Dictionary>();
    // The key is area, label and text_id run together: General, L57 and 1.
    text->Add(automation::Variant(u"GeneralL571"), automation::Variant(u"From the page"));
    shared::module_state().web_config = config;
    shared::module_state().show_text = text;
    // No database: the connection string is unusable, so any query would fail.
    shared::SetSharedConnectionString(u"");
    for (auto _ : state) benchmark::DoNotOptimize(shared::GetWebText(u"General", u"L57", u"d"));
    // Restored after the loop, because benchmarks that rely on the shared string would otherwise
    // find it empty.
    shared::SetSharedConnectionString(database().cs);
    shared::module_state().web_config = nullptr;
    shared::module_state().show_text = nullptr;
}
BENCHMARK(BM_GetWebTextFromDictionary);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    // Must come before the ratios, which are drawn from the times the reporter gathers during the
    // run.
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_ExecuteSqlInsert", "BM_BareBoundInsert");
    reporter.print_ratio("BM_ExecuteSqlInsertWritten", "BM_BareBoundInsert");
    reporter.print_ratio("BM_GetSingleValueVarying", "BM_BareBoundSelect");
    reporter.print_ratio("BM_GetSingleValueVaryingWritten", "BM_BareBoundSelect");
    reporter.print_ratio("BM_GetSingleValue", "BM_BarePreparedSelect");
    // Both GetWebText variants are set against the same bare label query, so the dictionary's
    // figure shows a lookup without SQL beside a real query.
    reporter.print_ratio("BM_GetWebTextFromTable", "BM_BareLabelSelect");
    reporter.print_ratio("BM_GetWebTextFromDictionary", "BM_BareLabelSelect");
    return 0;
}
