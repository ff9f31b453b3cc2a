// BuildEmailText for a 5 KB body with 10 merge fields over 1,000 recipients, against the same merge
// queries run as bare prepared sqlite3 statements plus a plain text replace; and the duplicate
// search over 100,000 individuals (surname indexed) against its statement run bare. Prints the
// ratios at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "dedupe/dedupe.h"
#include "mailmerge/mail_merge.h"
#include "ratio_reporter.h"
#include "shared/module_state.h"

namespace {

namespace fs = std::filesystem;
using automation::decimal;

// Each recipient r has email, individual and member rows that share the number r, so the loops can
// count from 1 to kRecipients and use r itself as the key.
constexpr int kRecipients = 1000;
constexpr int kFields = 10;
constexpr int kGroup = 7;
// Must not be below kRecipients, since the e-mail rows are made in the same loop as the
// individuals. With surnames taken modulo 5000, each surname is shared by 20 individuals.
constexpr int kIndividuals = 100000;

// The merge queries: one column of the member's individual or of the member row each.
const char* const kFieldColumns[kFields] = {"i.forenames",  "i.surname",  "i.title",    "i.salutation",
                                            "i.label_name", "i.known_as", "i.initials", "m.account_name",
                                            "m.member_ref", "i.gender"};

// marker(3) gives "[/F3]". The constructor spells the same text by hand for merge_field, so the
// two must change together, or the body would hold markers that no stored field matches.
std::u16string marker(int f) {
    return u"[/F" + decimal(f) + u"]";
}
// Leaves [/MEM] in the statement as a placeholder: the stored copy keeps it for the merge, and the
// baseline swaps it for a bound parameter. The text is also pasted into a quoted SQL literal by
// the constructor, so a column expression with a single quote in it would break that insert.
std::string field_sql(int f) {
    return std::string("SELECT ") + kFieldColumns[f] +
           " FROM member m JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]";
}

// Owns the temporary database file from construction to destruction. The process id in the name
// keeps runs at the same time apart.
struct Database {
    fs::path file = fs::temp_directory_path() / ("tamberlo257-mailmerge-bench-" + std::to_string(::getpid()) + ".db");
    std::u16string cs;
    // Built from pieces of 79 characters until it reaches 5000, which takes 64 pieces and ends at
    // 5,056. Markers F0 to F3 therefore occur seven times and F4 to F9 six times.
    std::u16string body;

    Database() {
        fs::remove(file);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        // Has to come before the raw connection below, whose inserts need the tables to exist.
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), false);
        sqlite3* h = nullptr;
        sqlite3_open(file.c_str(), &h);
        // One transaction for all 201,020 rows; without it SQLite would commit after each insert,
        // and the set-up would take far longer.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kIndividuals; ++i) {
            const std::string n = std::to_string(i);
            // Individual 5001 becomes 'John 5001' 'Surname1'. The forenames are unique while the
            // surnames repeat, so a search by both has one individual to find among 20 with the
            // surname.
            const std::string sql =
                "INSERT INTO individual (individual_ref, title, forenames, initials, surname, known_as, salutation, "
                "label_name, gender) VALUES (" +
                n + ", 'Mr', 'John " + n + "', 'J', 'Surname" + std::to_string(i % 5000) + "', 'John', 'Mr S" + n +
                "', 'Mr J S" + n + "', 'M'); INSERT INTO member (member_ref, individual_ref, account_name) VALUES (" +
                n + ", " + n + ", 'Account " + n + "')";
            sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
            if (i <= kRecipients) {
                const std::string email =
                    "INSERT INTO email (email_ref, individual_ref, type, email_address) VALUES (" + n + ", " + n +
                    ", 40, 'person" + n + "@example.com')";
                sqlite3_exec(h, email.c_str(), nullptr, nullptr, nullptr);
            }
        }
        // Field f gets the key f + 1 and a permission row for kGroup, the group that merge_all
        // passes to BuildEmailText.
        for (int f = 0; f < kFields; ++f) {
            const std::string sql =
                "INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (" +
                std::to_string(f + 1) + ", '[/F" + std::to_string(f) + "]', 'Field " + std::to_string(f) + "', '" +
                field_sql(f) +
                "'); INSERT INTO web_mailmerge_permission (web_mailmerge_ref, web_mailmerge_group_ref) "
                "VALUES (" +
                std::to_string(f + 1) + ", " + std::to_string(kGroup) + ")";
            sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
        }
        // Closing with the transaction still open would roll it back and leave the other
        // connections an empty set of tables.
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        // About 5 KB of text with each of the ten markers in it.
        for (int f = 0; body.size() < 5000; f = (f + 1) % kFields)
            body += u"Lorem ipsum dolor sit amet, consectetur adipiscing elit " + marker(f) + u", sed do eiusmod. ";
        // merge_all gives its MailMerge object no connection string, so the shared one must be in
        // place before the benchmarks run.
        shared::SetSharedConnectionString(cs);
    }
    // The idle connections are closed first, so that none still holds the file or its write-ahead
    // log when they are removed. A missing -wal or -shm file is no error to fs::remove.
    ~Database() {
        db::Connection::CloseIdle();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
};

// Made in main: the thread's connection pool must still exist when the database is removed (a
// static here would be destroyed after it).
Database* the_database = nullptr;
// Valid only once main has set the pointer; before that it would dereference null.
Database& database() {
    return *the_database;
}

// The page's loop: one BuildEmailText per recipient. keep_sql_list: the page keeps the merge-SQL
// list after the first message (clearSqlMergeObj false), saving one query per message.
void merge_all(benchmark::State& state, bool keep_sql_list) {
    Database& d = database();
    // One object serves all the messages of the run, which is what lets a kept merge-SQL list
    // carry over from one recipient to the next.
    mailmerge::MailMerge mm;
    const uint64_t statements_before = db::statements_run();
    for (auto _ : state) {
        for (int r = 1; r <= kRecipients; ++r) {
            // A fresh copy for each message, so that each merge starts from text with its markers
            // in place. The baseline pays for the same copy.
            std::u16string text = d.body;
            benchmark::DoNotOptimize(mm.BuildEmailText(text, r, kGroup, true, u""));
            if (keep_sql_list) mm.clearSqlMergeObj = false;
        }
    }
    // One iteration is 1,000 messages, so the growth of the statement counter is divided by
    // iterations times kRecipients.
    const double messages = static_cast<double>(state.iterations()) * kRecipients;
    state.SetItemsProcessed(state.iterations() * kRecipients);
    state.counters["statements_per_message"] = static_cast<double>(db::statements_run() - statements_before) / messages;
}

void BM_BuildEmailText(benchmark::State& state) {
    merge_all(state, false);
}
BENCHMARK(BM_BuildEmailText)->Unit(benchmark::kMillisecond);

void BM_BuildEmailTextKeptList(benchmark::State& state) {
    merge_all(state, true);
}
BENCHMARK(BM_BuildEmailTextKeptList)->Unit(benchmark::kMillisecond);

// The text is asked for before its length, because that call converts the value to UTF-16 and the
// byte count then refers to the converted form. NULL becomes an empty string, which removes the
// marker from the text.
std::u16string column_text(sqlite3_stmt* s) {
    const void* p = sqlite3_column_text16(s, 0);
    return p ? std::u16string(static_cast<const char16_t*>(p), static_cast<size_t>(sqlite3_column_bytes16(s, 0)) / 2)
             : std::u16string();
}

// The baseline: the same e-mail, member and field queries as prepared statements with the key
// bound, and each marker replaced in the text.
void BM_BarePreparedMerge(benchmark::State& state) {
    Database& d = database();
    sqlite3* h = nullptr;
    sqlite3_open_v2(d.file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // Preparing happens before the timed loop, so parsing and planning are not part of the
    // baseline's time. The caller finalizes what it gets.
    auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
        return s;
    };
    sqlite3_stmt* email =
        prepare("SELECT ifnull(individual_ref,0), ifnull(organisation_ref,0) FROM email WHERE email_ref = ?");
    sqlite3_stmt* member = prepare("SELECT member_ref FROM member WHERE individual_ref = ?");
    std::vector<sqlite3_stmt*> fields;
    for (int f = 0; f < kFields; ++f) {
        std::string sql = field_sql(f);
        sql.replace(sql.find("[/MEM]"), 6, "?");
        fields.push_back(prepare(sql));
    }
    for (auto _ : state) {
        for (int r = 1; r <= kRecipients; ++r) {
            std::u16string text = d.body;
            // Follows the keys from e-mail to individual to member: r = 5 reads individual 5, then
            // member 5, and F0 becomes 'John 5'.
            sqlite3_bind_int(email, 1, r);
            sqlite3_step(email);
            const int individual = sqlite3_column_int(email, 0);
            // A statement that has been stepped must be reset before it is bound again, and its
            // column has to be read before the reset.
            sqlite3_reset(email);
            sqlite3_bind_int(member, 1, individual);
            sqlite3_step(member);
            const int member_ref = sqlite3_column_int(member, 0);
            sqlite3_reset(member);
            for (int f = 0; f < kFields; ++f) {
                sqlite3_bind_int(fields[f], 1, member_ref);
                sqlite3_step(fields[f]);
                text = automation::Replace(text, marker(f), column_text(fields[f]));
                sqlite3_reset(fields[f]);
            }
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
    // All statements are finalized before the close; sqlite3_close refuses a connection that still
    // has some.
    for (sqlite3_stmt* s : fields) sqlite3_finalize(s);
    sqlite3_finalize(email);
    sqlite3_finalize(member);
    sqlite3_close(h);
}
BENCHMARK(BM_BarePreparedMerge)->Unit(benchmark::kMillisecond);

// A search by surname and forenames over 100,000 individuals.
void BM_DedupeSearch(benchmark::State& state) {
    Database& d = database();
    int i = 0;
    for (auto _ : state) {
        // A new object for each search, so its construction and the adding of columns count in the
        // time.
        duplicates::dedupe search;
        search.DNSConnectionString = d.cs;
        // Jumps through the table instead of reading neighbours: 1, 7920, 15839 and so on. 7919
        // shares no factor with 100,000, so no individual repeats within the first 100,000
        // searches.
        const int n = 1 + (i++ * 7919) % kIndividuals;
        std::u16string k1 = u"individual.surname", v1 = u"surname" + decimal(n % 5000);
        std::u16string k2 = u"individual.forenames", v2 = u"JOHN " + decimal(n);
        search.addColumns(k1, v1);
        search.addColumns(k2, v2);
        benchmark::DoNotOptimize(search.search());
    }
}
BENCHMARK(BM_DedupeSearch)->Unit(benchmark::kMillisecond);

// The baseline: the search's statement as one prepared sqlite3 statement with bound values.
void BM_BareSearchSelect(benchmark::State& state) {
    Database& d = database();
    sqlite3* h = nullptr;
    sqlite3_open_v2(d.file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT member_ref,member.individual_ref FROM member INNER JOIN individual a0 ON "
                       "a0.individual_ref = member.individual_ref WHERE 1=1 AND a0.surname = ? AND a0.forenames = ?",
                       -1, &s, nullptr);
    int i = 0;
    for (auto _ : state) {
        // The same sequence as in BM_DedupeSearch, so both look for the same people. For n = 7920
        // the values are "surname2920" and "JOHN 7920", in other case than the stored ones, so a
        // row is found only if the columns compare without regard to case.
        const int n = 1 + (i++ * 7919) % kIndividuals;
        const std::string surname = "surname" + std::to_string(n % 5000), forenames = "JOHN " + std::to_string(n);
        // SQLITE_TRANSIENT makes SQLite take its own copy; the binding outlasts the strings, which
        // end with the iteration.
        sqlite3_bind_text(s, 1, surname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, forenames.c_str(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        benchmark::DoNotOptimize(rows);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
}
BENCHMARK(BM_BareSearchSelect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A local of main, made before any benchmark asks for it and destroyed after the ratios are
    // printed.
    Database database;
    the_database = &database;
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_BuildEmailText", "BM_BarePreparedMerge");
    // The line with the aim is printed only when there is a positive ratio to report.
    if (const double r = reporter.ratio("BM_BuildEmailText", "BM_BarePreparedMerge"); r > 0)
        std::printf("ratio: BuildEmailText = %.2f x the bare prepared statements and replace (aim <= 1.5)\n", r);
    reporter.print_ratio("BM_BuildEmailTextKeptList", "BM_BarePreparedMerge");
    reporter.print_ratio("BM_DedupeSearch", "BM_BareSearchSelect");
    return 0;
}
