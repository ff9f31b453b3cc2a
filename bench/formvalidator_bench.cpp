// FormValidator.Commit of a form with 50 read-only entries followed by IsValid of its post, both on
// the same page, against the bare SQLite statements the two calls run (same texts, prepared and run
// with the SQLite C API on a connection with the same settings) and against the bare statements
// without the page's check (the form stored without its page, no query of it). Then IsValid alone,
// posting one stored form again, where the page's query is one of three, the same three ways. The
// entries alternate in rounds; prints the medians per call, the ratios and what the check costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "database/tsql/translator.h"
#include "formvalidator/form_validator.h"
#include "host/scripting_context.h"
#include "shared/identifiers.h"
#include "shared/module_state.h"
#include "shared/text_helpers.h"

namespace {

using automation::decimal;

// Times a form's round trip, storing 50 entries and then checking a post of them, through
// FormValidator and through bare SQL. Each benchmark builds a fresh database and uses the same
// generated names and values. The first hands the identifier of the rendering object to a second
// object by way of the posted form; the baseline puts its identifier straight into the SQL text.
// Both report an error instead of a time when the check fails. main prints the ratio of the two.
constexpr int kEntries = 50;
// The rendering and the posted validator must be given the same value; the baseline stores it and
// filters by it.
constexpr int32_t kSecurita = 7;

// The baseline recovers i by cutting off the five letters of "Field", so the prefix and that cut
// must change together.
std::u16string field_name(int i) {
    return u"Field" + decimal(i);
}
// The apostrophe makes quoting necessary in the SQL text, and the last letter lies outside ASCII.
// Entry 3 is "Value O'Neil 3 é".
std::u16string field_value(int i) {
    return u"Value O'Neil " + decimal(i) + u" \u00e9";
}

constexpr const char16_t* kPagePath = u"/members/details.page";

// The validator on one page: a form rendered and committed, and its post checked.
class LibraryForms {
public:
    LibraryForms() {
        page_.server_variables[u"SCRIPT_NAME"] = kPagePath;
        post_ = page_;
        post_.form.emplace_back(u"FormGuid", u"");
        for (int i = 0; i < kEntries; ++i) post_.form.emplace_back(field_name(i), field_value(i));
    }
    // Renders and commits a new form, which the next posts send.
    void commit() {
        formvalidator::FormValidator rendering;
        automation::Object context = host::new_scripting_context(page_);
        rendering.OnStartPage(context);
        rendering.Securita(automation::Variant(kSecurita));
        for (int i = 0; i < kEntries; ++i) rendering.Readonly(field_name(i), field_value(i), true);
        rendering.Commit();
        post_.form[0].second = rendering.sFormGuid;
    }
    // Checks the post of the last committed form.
    bool is_valid() {
        automation::Object context = host::new_scripting_context(post_);
        formvalidator::FormValidator posted;
        posted.OnStartPage(context);
        posted.Securita(automation::Variant(kSecurita));
        automation::Variant message;
        return posted.IsValid(message);
    }
    bool round_trip() {
        commit();
        return is_valid();
    }

private:
    host::RequestData page_, post_;
};

// The baseline: the same statements in their SQLite form through the C API.
class BareConnection {
public:
    // Opens without the create flag, so the file must already have been set up with its tables.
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
        // The length is given in bytes, two for each UTF-16 unit.
        if (sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &stmt, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        // The statement is finalized on success and failure alike; rc still holds how the stepping
        // ended.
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
    // An SQL NULL comes back as a null pointer and is turned into an empty string.
    if (!text) return {};
    return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(sqlite3_column_bytes16(stmt, i)) / 2);
}

// The statements of the validator bare on a database of its own; with_page: the form stored with
// its page and the page queried before the entries, as the validator does when it knows its page.
class BareForms {
public:
    BareForms(const std::string& file, bool with_page) : connection_(file), with_page_(with_page) {}

    // Stores a new form, which the next checks read.
    bool commit() {
        guid_ = shared::SqlQuote(shared::NewGuidString(u"{}"));
        const std::u16string now(db::tsql::kBuiltinNowExpression);
        bool ok = connection_.run(u"BEGIN TRANSACTION") &&
                  connection_.run(with_page_ ? u"INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime, "
                                               u"PagePath) VALUES ('" +
                                                   guid_ + u"', " + decimal(kSecurita) + u", " + now + u", '" +
                                                   shared::SqlQuote(kPagePath) + u"')"
                                             : u"INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime) "
                                               u"VALUES ('" +
                                                   guid_ + u"', " + decimal(kSecurita) + u", " + now + u")");
        for (int i = 0; ok && i < kEntries; ++i)
            ok = connection_.run(u"INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES ('" +
                                 guid_ + u"', '" + shared::SqlQuote(field_name(i)) + u"', '" +
                                 shared::SqlQuote(field_value(i)) + u"', " + now + u")");
        return connection_.run(ok ? u"COMMIT TRANSACTION" : u"ROLLBACK TRANSACTION") && ok;
    }

    // The queries of IsValid for the last stored form, with the comparisons it makes.
    bool is_valid() {
        int64_t found = 0;
        bool ok = connection_.run(u"SELECT COUNT('X') AS FormFoundCount FROM FormValidator fv WHERE fv.FormGuid = '" +
                                      guid_ + u"' AND fv.Securita = " + decimal(kSecurita),
                                  [&](sqlite3_stmt* s) { found = sqlite3_column_int64(s, 0); });
        bool other_page = false;
        if (with_page_)
            ok = ok &&
                 connection_.run(u"SELECT fv.PagePath FROM FormValidator fv WHERE fv.FormGuid = '" + guid_ +
                                     u"' AND fv.Securita = " + decimal(kSecurita) + u" AND fv.PagePath IS NOT NULL",
                                 [&](sqlite3_stmt* s) { other_page = other_page || column_text(s, 0) != kPagePath; });
        int matching = 0;
        ok = ok && found == 1 && !other_page &&
             connection_.run(
                 u"SELECT fvd.Name, fvd.Value, (SELECT COUNT('X') FROM FormValidatorData fvd2 WHERE fvd2.FormGuid = "
                 u"fvd.FormGuid AND fvd2.Name IN (SELECT fvd3.Name FROM FormValidatorData fvd3 WHERE fvd3.FormGuid = "
                 u"fvd.FormGuid AND fvd3.Name = fvd.Name)) AS NameCount FROM FormValidatorData fvd WHERE "
                 u"fvd.FormGuid = '" +
                     guid_ + u"' ORDER BY fvd.Name ASC",
                 [&](sqlite3_stmt* s) {
                     // The comparison IsValid makes: the stored value against the posted one.
                     std::u16string name = column_text(s, 0);
                     int i = std::stoi(automation::to_utf8(name.substr(5)));
                     if (column_text(s, 1) == field_value(i) && sqlite3_column_int64(s, 2) == 1) ++matching;
                 });
        return ok && matching == kEntries;
    }
    bool round_trip() { return commit() && is_valid(); }

private:
    BareConnection connection_;
    bool with_page_;
    std::u16string guid_;
};

// Times the library, the bare statements and the bare statements without the page's check, each
// call made by call(entry); prints the times and the ratios.
template <class Call>
bool compare(const char* what, int rounds, int calls_per_round, LibraryForms& library, BareForms& bare,
             BareForms& unchecked, Call&& call) {
    const std::string ours = std::string(what) + ", the library", same = std::string(what) + ", bare",
                      without = std::string(what) + ", bare, no page check";
    bench::AlternatingRounds timed(rounds, calls_per_round);
    timed.add(ours, [&] { return call(library); });
    timed.add(same, [&] { return call(bare); });
    timed.add(without, [&] { return call(unchecked); });
    if (!timed.run()) return false;
    timed.print_times();
    const auto to_same = timed.ratio(ours, same), to_without = timed.ratio(ours, without),
               check = timed.ratio(same, without);
    std::printf("ratio: %s = %.2f x the bare SQLite statements (quartiles %.2f-%.2f)\n", what, to_same.median,
                to_same.lower_quartile, to_same.upper_quartile);
    std::printf("ratio: %s = %.2f x the bare statements without the page's check (quartiles %.2f-%.2f)\n", what,
                to_without.median, to_without.lower_quartile, to_without.upper_quartile);
    std::printf("ratio: %s, the page's check bare = %.3f x the bare statements without it (quartiles %.3f-%.3f)\n",
                what, check.median, check.lower_quartile, check.upper_quartile);
    return true;
}

}  // namespace

int main() {
    // Each on a database of its own, so that all three tables grow alike; the library's is made
    // last and so is the thread's connection.
    bench::BenchDatabase with_page_database("fvbench"), without_page_database("fvbench");
    BareForms bare(with_page_database.file(), true), unchecked(without_page_database.file(), false);
    bench::BenchDatabase database("fvbench");
    LibraryForms library;
    std::printf("Commit + IsValid of %d read-only entries on the form's page (aim <= 1.5 x bare):\n", kEntries);
    if (!compare("Commit + IsValid", 31, 20, library, bare, unchecked, [](auto& forms) { return forms.round_trip(); }))
        return 1;
    // One stored form each, posted again and again (a stored form stays until cleared).
    if (!library.round_trip() || !bare.commit() || !unchecked.commit()) return 1;
    std::printf("IsValid alone, the same form posted again:\n");
    if (!compare("IsValid", 31, 100, library, bare, unchecked, [](auto& forms) { return forms.is_valid(); })) return 1;
}
