// BuildAddress with every field shown and a country list of 250 countries, with its labels (a) read
// from web_text and (b) found in a show-text dictionary (with the settings in a web-config
// dictionary), against the country-list query alone run bare on SQLite (its SQLite text prepared
// and read with the C API). Prints microseconds per call, the statements each call runs and the
// ratio of (b) to the bare query.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "address/address.h"
#include "automation/dictionary.h"
#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "database/tsql/translator.h"
#include "formvalidator/form_validator.h"
#include "ratio_reporter.h"
#include "shared/db_helpers.h"
#include "shared/module_state.h"

namespace {

using automation::decimal;
using automation::Variant;

constexpr int kCountries = 250;
constexpr int16_t kEveryField = 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048;
constexpr int32_t kTextId = 1;

// The labels BuildAddress reads in area General, with the site's wording.
constexpr const char16_t* kLabels[][2] = {
    {u"PAFText", u"Enter the postcode"},
    {u"PAFButton", u"<input type=\"button\" value=\"Find\">"},
    {u"Display Name", u"Name:"},
    {u"DisplayName", u"Name:"},
    {u"Differentiator", u"Which:"},
    {u"Address1", u"Address:"},
    {u"Address2", u"[/BLANK]"},
    {u"Address3", u"[/BLANK]"},
    {u"Town", u"Town:"},
    {u"County", u"County:"},
    {u"PostCode", u"Postcode:"},
    {u"Country", u"Country:"},
    {u"NoCountryList", u"[None]"},
    {u"LocType", u"Address Type:"},
    {u"MainLocation", u"Main Address:"},
    {u"LocationComments", u"Comments:"},
};

// 250 countries, three address types and the wording, settings that show every row. The rows go
// in through two statements with bound values, so that the set-up leaves the statement cache as a
// running site would have it.
void fill(const bench::BenchDatabase& database) {
    db::Connection c = db::Connection::Open(database.connection_string());
    c.Execute(
        u"INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'CTRY')\r\n"
        u"INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (2, 'ADDT')");
    for (int i = 1; i <= kCountries; ++i) {
        const std::vector<Variant> row{Variant(int32_t{i}), Variant(i == 1 ? std::u16string(u"UK") : u"C" + decimal(i)),
                                       Variant(u"Country " + decimal(1000 - i))};
        c.Execute(
            u"INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) VALUES (?, 1, ?, ?)",
            row);
    }
    c.Execute(
        u"INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) VALUES "
        u"(1001, 2, 'HOME', 'Home'), (1002, 2, 'WORK', 'Work'), (1003, 2, 'INVOICE', 'Invoice')");
    for (const auto& [key, text] : kLabels) {
        const std::vector<Variant> row{Variant(std::u16string(key)), Variant(std::u16string(text))};
        c.Execute(
            u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('General', ?, 1, ?)",
            row);
    }
    c.Execute(
        u"INSERT INTO web_config (global_config, setting) VALUES ('globalShowLabel', 'False'), "
        u"('globalEnablePaf', 'True'), ('globalDisplayAsReadOnly', '0')");
}

// The page's dictionaries holding every label and setting the call reads, as a page would pass them.
void use_dictionaries() {
    auto show_text = std::make_shared<automation::Dictionary>();
    for (const auto& [key, text] : kLabels)
        show_text->Add(Variant(u"General" + std::u16string(key) + decimal(kTextId)), Variant(std::u16string(text)));
    for (int i = 1; i <= kCountries; ++i)
        show_text->Add(Variant(u"Lookup" + decimal(i) + decimal(kTextId)), Variant(u"Country " + decimal(1000 - i)));
    for (int i = 1001; i <= 1003; ++i)
        show_text->Add(Variant(u"Lookup" + decimal(i) + decimal(kTextId)), Variant(u"Type " + decimal(i)));
    auto web_config = std::make_shared<automation::Dictionary>();
    web_config->Add(Variant(u"globalShowLabel"), Variant(u"False"));
    web_config->Add(Variant(u"globalEnablePaf"), Variant(u"True"));
    web_config->Add(Variant(u"globalDisplayAsReadOnly"), Variant(u"0"));
    shared::module_state().show_text = show_text;
    shared::module_state().web_config = web_config;
}

void build_address(benchmark::State& state, bool dictionaries) {
    bench::BenchDatabase database("addrbench");
    fill(database);
    shared::module_state().text_id = kTextId;
    if (dictionaries) use_dictionaries();
    contacts::address address;
    uint64_t statements = 0;
    size_t length = 0;
    for (auto _ : state) {
        auto validator = std::make_shared<formvalidator::FormValidator>();
        std::u16string country_ref;
        const uint64_t before = db::statements_run();
        const std::u16string html =
            address.BuildAddress(kEveryField, 4 | 1024, u"Home", u"", u"1 Mill Lane", u"Upper Mill", u"", u"Leeds",
                                 u"West Yorkshire", u"LS1 4AB", u"", country_ref, 1001, u"1001,1002,1003", u"Y", true,
                                 u"IND", 1, 5, u"home", u"", u"", validator);
        statements = db::statements_run() - before;
        length = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["characters"] = static_cast<double>(length);
    shared::module_state().show_text = nullptr;
    shared::module_state().web_config = nullptr;
    shared::module_state().text_id = 0;
}

void BM_BuildAddressLabelsFromTable(benchmark::State& state) {
    build_address(state, false);
}

void BM_BuildAddressLabelsFromDictionary(benchmark::State& state) {
    build_address(state, true);
}

// The baseline: the country-list query in its SQLite form, prepared, read to the end and finalised.
void BM_BareCountryQuery(benchmark::State& state) {
    bench::BenchDatabase database("addrbench");
    fill(database);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    const std::u16string sql =
        u"SELECT ifnull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
        u"l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
        u"l.valid_to > " +
        std::u16string(db::tsql::kBuiltinNowExpression) + u") ORDER BY l.lookup_full_desc";
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare16_v2(db, sql.data(), static_cast<int>(sql.size() * 2), &stmt, nullptr);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text16(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 1));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    if (rows != kCountries) state.SkipWithError("the bare query did not read every country");
    state.counters["statements"] = 1;
    sqlite3_close_v2(db);
}

BENCHMARK(BM_BuildAddressLabelsFromTable)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildAddressLabelsFromDictionary)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCountryQuery)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_BuildAddressLabelsFromTable", "BM_BareCountryQuery");
    reporter.print_ratio("BM_BuildAddressLabelsFromDictionary", "BM_BareCountryQuery");
    const double r = reporter.ratio("BM_BuildAddressLabelsFromDictionary", "BM_BareCountryQuery");
    if (r > 0)
        std::printf("ratio: BuildAddress with dictionary labels = %.2f x the bare country query (aim <= 1.2)\n", r);
}
