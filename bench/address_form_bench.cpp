// BuildAddress with every field shown and a country list of 250 countries, with its labels (a) read
// from web_text and (b) found in a show-text dictionary (with the settings in a web-config
// dictionary), against the country-list query alone run bare on SQLite (its SQLite text prepared
// and read with the C API). The three alternate in rounds of the same number of calls; prints
// microseconds per call, the statements each call runs and the ratios of (a) and (b) to the bare
// query (medians over the rounds, with their quartiles).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "address/address.h"
#include "alternating_rounds.h"
#include "automation/dictionary.h"
#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "database/tsql/translator.h"
#include "formvalidator/form_validator.h"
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

// One BuildAddress call as a page makes it, with a validator of its own.
struct BuildAddressCall {
    contacts::address address;
    uint64_t statements = 0;
    size_t characters = 0;
    bool once() {
        auto validator = std::make_shared<formvalidator::FormValidator>();
        std::u16string country_ref;
        const uint64_t before = db::statements_run();
        const std::u16string html =
            address.BuildAddress(kEveryField, 4 | 1024, u"Home", u"", u"1 Mill Lane", u"Upper Mill", u"", u"Leeds",
                                 u"West Yorkshire", u"LS1 4AB", u"", country_ref, 1001, u"1001,1002,1003", u"Y", true,
                                 u"IND", 1, 5, u"home", u"", u"", validator);
        statements = db::statements_run() - before;
        characters = html.size();
        benchmark::DoNotOptimize(html.data());
        return country_ref == u"1";
    }
};

// The baseline: the country-list query in its SQLite form, prepared, read to the end and finalised.
class BareCountryQuery {
public:
    explicit BareCountryQuery(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    ~BareCountryQuery() { sqlite3_close_v2(db_); }
    BareCountryQuery(const BareCountryQuery&) = delete;
    BareCountryQuery& operator=(const BareCountryQuery&) = delete;

    // False unless every country was read.
    bool once() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare16_v2(db_, sql_.data(), static_cast<int>(sql_.size() * 2), &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text16(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 1));
            ++rows;
        }
        sqlite3_finalize(stmt);
        return rows == kCountries;
    }

private:
    sqlite3* db_ = nullptr;
    const std::u16string sql_ =
        u"SELECT ifnull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
        u"l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
        u"l.valid_to > " +
        std::u16string(db::tsql::kBuiltinNowExpression) + u") ORDER BY l.lookup_full_desc";
};

// The page's dictionaries for the calls of one entry only.
struct Dictionaries {
    automation::Object show_text, web_config;
};

}  // namespace

int main() {
    constexpr int kRounds = 31, kCallsPerRound = 40;
    bench::BenchDatabase database("addrbench");
    fill(database);
    shared::module_state().text_id = kTextId;
    use_dictionaries();
    const Dictionaries with{shared::module_state().show_text, shared::module_state().web_config};
    BuildAddressCall from_table, from_dictionary;
    BareCountryQuery bare(database.file());
    auto using_dictionaries = [](const Dictionaries& d, BuildAddressCall& call) {
        shared::module_state().show_text = d.show_text;
        shared::module_state().web_config = d.web_config;
        return call.once();
    };
    bench::AlternatingRounds rounds(kRounds, kCallsPerRound);
    rounds.add("BuildAddress, labels from web_text", [&] { return using_dictionaries({}, from_table); });
    rounds.add("BuildAddress, labels from the dictionary", [&] { return using_dictionaries(with, from_dictionary); });
    rounds.add("the bare country query", [&] { return bare.once(); });
    const bool ran = rounds.run();
    shared::module_state().show_text = nullptr;
    shared::module_state().web_config = nullptr;
    shared::module_state().text_id = 0;
    if (!ran) return 1;
    rounds.print_times();
    std::printf("statements per call: %llu with labels from web_text, %llu from the dictionary; %zu characters\n",
                static_cast<unsigned long long>(from_table.statements),
                static_cast<unsigned long long>(from_dictionary.statements), from_dictionary.characters);
    const auto table = rounds.ratio("BuildAddress, labels from web_text", "the bare country query");
    std::printf("ratio: BuildAddress with labels from web_text = %.2f x the bare country query (quartiles %.2f-%.2f)\n",
                table.median, table.lower_quartile, table.upper_quartile);
    const auto dictionary = rounds.ratio("BuildAddress, labels from the dictionary", "the bare country query");
    std::printf(
        "ratio: BuildAddress with dictionary labels = %.2f x the bare country query (quartiles %.2f-%.2f; aim <= "
        "1.2)\n",
        dictionary.median, dictionary.lower_quartile, dictionary.upper_quartile);
}
