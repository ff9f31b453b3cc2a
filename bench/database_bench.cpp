// GetSingleValue and GetWebText on the pooled SQLite back end against the same SELECT run as a bare
// prepared sqlite3 statement in this process. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "automation/dictionary.h"
#include "automation/strings.h"
#include "ratio_reporter.h"
#include "shared/database/database.h"
#include "shared/database/database_setup.h"
#include "shared/db_helpers.h"
#include "shared/labels.h"
#include "shared/module_state.h"

namespace {

namespace fs = std::filesystem;

// Fills a temporary database with 200 label texts and times lookups in it, through the shared
// functions and through bare sqlite3 statements. The benchmarks use one Database, built by the
// first call of database(), and pass settings to the shared functions through module_state. A
// benchmark that installs dictionaries there or clears the connection string puts the state back
// after its loop, because the next one reads the same state. main runs them all and then prints
// ratios from the collected times.
struct Database {
    fs::path file = fs::temp_directory_path() / ("tamberlo257-bench-" + std::to_string(::getpid()) + ".db");
    std::u16string cs;
    Database() {
        fs::remove(file);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
        auto c = db::Connection::Open(cs);
        // Creates the labels L1 to L200; the label benchmarks look up L57, so the range must
        // include it.
        for (int i = 1; i <= 200; ++i)
            c.Execute(u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('General', 'L" +
                      automation::decimal(i) + u"', 1, 'Text " + automation::decimal(i) + u"')");
        shared::module_state().SharedConnectionString = cs;
        shared::module_state().TextID = 1;
    }
    ~Database() {
        // Idle connections go first, as they hold the files open. Removing a side file that
        // doesn't exist is not an error.
        db::Connection::CloseIdle();
        fs::remove(file);
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
};

Database& database() {
    // Built on the first call and destroyed at exit. Benchmarks call this before their timed loop,
    // so the setup isn't measured.
    static Database d;
    return d;
}

// The baseline: one prepared statement of the bare sqlite3 API, stepped and reset each time.
void bare_select(benchmark::State& state, const char* sql) {
    Database& d = database();
    sqlite3* db = nullptr;
    // Opened without the create flag, so the file must exist; database() above has seen to that.
    sqlite3_open_v2(d.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    for (auto _ : state) {
        sqlite3_step(s);
        // The size comes in bytes, hence the division: "Text 57" is 14 bytes and 7 characters. The
        // copy is made before the reset, which invalidates SQLite's pointer.
        std::u16string text(static_cast<const char16_t*>(sqlite3_column_text16(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes16(s, 0)) / 2);
        benchmark::DoNotOptimize(text);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_BarePreparedSelect(benchmark::State& state) {
    bare_select(state, "SELECT web_text FROM web_text WHERE web_text_ref = 57");
}
BENCHMARK(BM_BarePreparedSelect);

void BM_BareLabelSelect(benchmark::State& state) {
    bare_select(state,
                "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND web_text_label = 'L57' "
                "AND text_id = 1");
}
BENCHMARK(BM_BareLabelSelect);

void BM_GetSingleValue(benchmark::State& state) {
    // Called for its effect alone: it builds the database and sets the shared connection string.
    database();
    const std::u16string sql = u"SELECT web_text FROM web_text WHERE web_text_ref = 57";
    for (auto _ : state) benchmark::DoNotOptimize(shared::GetSingleValue(sql));
}
BENCHMARK(BM_GetSingleValue);

void BM_GetWebTextFromTable(benchmark::State& state) {
    database();
    // With no text dictionary set, the text has to come from the table.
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
    // The key joins area, label and text id: "General", "L57" and the TextID of 1 give
    // "GeneralL571".
    text->Add(automation::Variant(u"GeneralL571"), automation::Variant(u"From the page"));
    shared::module_state().web_config = config;
    shared::module_state().show_text = text;
    // No database: the connection string is unusable, so any query would fail.
    shared::module_state().SharedConnectionString.clear();
    for (auto _ : state) benchmark::DoNotOptimize(shared::GetWebText(u"General", u"L57", u"d"));
    // Restored for the benchmarks that run after this one and query through it.
    shared::module_state().SharedConnectionString = database().cs;
    shared::module_state().web_config = nullptr;
    shared::module_state().show_text = nullptr;
}
BENCHMARK(BM_GetWebTextFromDictionary);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_GetSingleValue", "BM_BarePreparedSelect");
    reporter.print_ratio("BM_GetWebTextFromTable", "BM_BareLabelSelect");
    // The dictionary lookup runs no query, so this ratio sets its cost against that of the SELECT
    // it avoids.
    reporter.print_ratio("BM_GetWebTextFromDictionary", "BM_BareLabelSelect");
    return 0;
}
