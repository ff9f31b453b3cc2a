// FormValidator.Commit of a form with 50 read-only entries followed by IsValid of its post, against
// the bare SQLite statements the two calls run (same texts, prepared and run with the SQLite C API
// on a connection with the same settings); prints the ratio of the times per round trip.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "database/tsql/translator.h"
#include "formvalidator/form_validator.h"
#include "host/scripting_context.h"
#include "ratio_reporter.h"
#include "shared/identifiers.h"
#include "shared/module_state.h"
#include "shared/text_helpers.h"

namespace {

using automation::decimal;

constexpr int kEntries = 50;
constexpr int32_t kSecurita = 7;

std::u16string field_name(int i) {
    return u"Field" + decimal(i);
}
std::u16string field_value(int i) {
    return u"Value O'Neil " + decimal(i) + u" \u00e9";
}

using Database = bench::BenchDatabase;

void BM_FormValidatorRoundTrip(benchmark::State& state) {
    Database database("fvbench");
    host::RequestData post;
    post.form.emplace_back(u"FormGuid", u"");
    for (int i = 0; i < kEntries; ++i) post.form.emplace_back(field_name(i), field_value(i));
    for (auto _ : state) {
        formvalidator::FormValidator rendering;
        rendering.Securita(automation::Variant(kSecurita));
        for (int i = 0; i < kEntries; ++i) rendering.Readonly(field_name(i), field_value(i), true);
        rendering.Commit();

        post.form[0].second = rendering.sFormGuid;
        automation::Object context = host::new_scripting_context(post);
        formvalidator::FormValidator posted;
        posted.OnStartPage(context);
        posted.Securita(automation::Variant(kSecurita));
        automation::Variant message;
        if (!posted.IsValid(message)) state.SkipWithError("the post was refused");
    }
}

// The baseline: the same statements in their SQLite form through the C API.
class BareConnection {
public:
    explicit BareConnection(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                     nullptr, nullptr);
    }
    ~BareConnection() { sqlite3_close_v2(db_); }

    // Runs one statement; each row's columns go to row(). False on an error.
    template <class Row>
    bool run(const std::u16string& sql, Row&& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &stmt, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }
    bool run(const std::u16string& sql) {
        return run(sql, [](sqlite3_stmt*) {});
    }

private:
    sqlite3* db_ = nullptr;
};

std::u16string column_text(sqlite3_stmt* stmt, int i) {
    const void* text = sqlite3_column_text16(stmt, i);
    if (!text) return {};
    return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(sqlite3_column_bytes16(stmt, i)) / 2);
}

void BM_BareSqlite(benchmark::State& state) {
    Database database("fvbench");
    BareConnection connection(database.file());
    const std::u16string now(db::tsql::kBuiltinNowExpression);
    for (auto _ : state) {
        const std::u16string guid = shared::SqlQuote(shared::NewGuidString(u"{}"));
        bool ok = connection.run(u"BEGIN TRANSACTION") &&
                  connection.run(u"INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime) VALUES ('" + guid +
                                 u"', " + decimal(kSecurita) + u", " + now + u")");
        for (int i = 0; ok && i < kEntries; ++i)
            ok = connection.run(u"INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES ('" +
                                guid + u"', '" + shared::SqlQuote(field_name(i)) + u"', '" +
                                shared::SqlQuote(field_value(i)) + u"', " + now + u")");
        ok = ok && connection.run(u"COMMIT TRANSACTION");

        int64_t found = 0;
        ok = ok && connection.run(u"SELECT COUNT('X') AS FormFoundCount FROM FormValidator fv WHERE fv.FormGuid = '" +
                                      guid + u"' AND fv.Securita = " + decimal(kSecurita),
                                  [&](sqlite3_stmt* s) { found = sqlite3_column_int64(s, 0); });
        int matching = 0;
        ok = ok && found == 1 &&
             connection.run(
                 u"SELECT fvd.Name, fvd.Value, (SELECT COUNT('X') FROM FormValidatorData fvd2 WHERE fvd2.FormGuid = "
                 u"fvd.FormGuid AND fvd2.Name IN (SELECT fvd3.Name FROM FormValidatorData fvd3 WHERE fvd3.FormGuid = "
                 u"fvd.FormGuid AND fvd3.Name = fvd.Name)) AS NameCount FROM FormValidatorData fvd WHERE "
                 u"fvd.FormGuid = '" +
                     guid + u"' ORDER BY fvd.Name ASC",
                 [&](sqlite3_stmt* s) {
                     // The comparison IsValid makes: the stored value against the posted one.
                     std::u16string name = column_text(s, 0);
                     int i = std::stoi(automation::to_utf8(name.substr(5)));
                     if (column_text(s, 1) == field_value(i) && sqlite3_column_int64(s, 2) == 1) ++matching;
                 });
        if (!ok || matching != kEntries) state.SkipWithError("the baseline statements failed");
    }
}

// The same number of rounds for both, so both tables grow alike.
BENCHMARK(BM_FormValidatorRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
    double ratio = bench::run_and_compare(argc, argv, "BM_FormValidatorRoundTrip", "BM_BareSqlite");
    if (ratio > 0)
        std::printf(
            "ratio: Commit + IsValid of %d read-only entries = %.2f x the bare SQLite statements (aim <= 1.5)\n",
            kEntries, ratio);
}
