// GenerateCPDDocument for a programme of 10 periods of 20 courses on the sample template, against
// the floor of any engine working on the file: copying the template plus one pugixml parse and
// save of its document part. Also times the save's durable write alone (the statement's bytes to a
// temporary file, synced and renamed into place), which the floor does not do, and the same write
// without the sync, so that the sync's own share is measured; and a floor that also reads the
// statement's rows: the SELECTs the call runs, captured from it in SQLite's form and run bare,
// prepared once. The entries alternate in rounds; prints the medians and the ratios with and
// without the durable write and the sync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "docx/atomic_file.h"
#include "worddoc/word_doc.h"

namespace {

namespace fs = std::filesystem;
using automation::decimal;

// kProgramme is a key, not a count. The other two multiply to 200 courses in the document.
constexpr int kProgramme = 10, kPeriods = 10, kCourses = 20;

const fs::path kTemplate = fs::path(TAMBERLO257_SOURCE_DIR) / "site/cpd/statement-template.docx";

struct Database {
    // Declared before file, which is built from it. The benchmarks write their documents to this
    // folder too, so removing it in the destructor clears everything at once.
    fs::path folder = fs::temp_directory_path() / ("tamberlo257-worddoc-bench-" + std::to_string(::getpid()));
    fs::path file = folder / "bench.db";
    std::u16string cs;
    Database() {
        fs::create_directories(folder);
        cs = u"Provider=SQLite;Data Source=" + automation::from_utf8(file.string());
        db::initialise_database(cs, db::find_db_folder(TAMBERLO257_SOURCE_DIR), true);
        auto c = db::Connection::Open(cs);
        // Individual 1, programme 1, grades 1 and 2, courses 1 to 3 and object 1 are only referred
        // to by these inserts; their own rows depend on what initialise_database puts in.
        c.Execute(
            u"INSERT INTO ind_programme (ind_prog_ref, individual_ref, programme_ref, value, start_date, "
            u"end_date, status, grade_ref) VALUES (" +
            decimal(kProgramme) + u", 1, 1, 400, '2010-01-01', '2019-12-31', 80, 1)");
        for (int p = 0; p < kPeriods; ++p) {
            // One key serves both as period_ref and as ind_period_ref: p = 3 gives 103 and the
            // year 2013. The ten periods of 40 add up to the programme's 400, and 20 courses of 2
            // to each period's 40.
            const std::u16string period = decimal(100 + p), year = decimal(2010 + p);
            c.Execute(u"INSERT INTO cpd_period (period_ref, programme_ref, description) VALUES (" + period +
                      u", 1, 'Year " + decimal(p + 1) + u"')");
            c.Execute(
                u"INSERT INTO ind_period (ind_period_ref, ind_prog_ref, period_ref, value, start_date, end_date, "
                u"grade_ref) VALUES (" +
                period + u", " + decimal(kProgramme) + u", " + period + u", 40, '" + year + u"-01-01', '" + year +
                u"-12-31', 2)");
            for (int k = 0; k < kCourses; ++k) {
                // Unique over all periods because each one takes a block of kCourses keys: p = 3,
                // k = 5 gives 1065, and the last is 1199.
                const std::u16string key = decimal(1000 + p * kCourses + k);
                // The day runs from 10 to 27 and then repeats, so k = 18 is the 10th again. It
                // always has two digits and exists in every February, which keeps the dates well
                // formed without padding.
                c.Execute(
                    u"INSERT INTO ind_cpd (ind_CPD_ref, ind_period_ref, course_ref, value, detail, start_date, "
                    u"end_date) VALUES (" +
                    key + u", " + period + u", " + decimal(1 + k % 3) + u", 2, 'Session " + decimal(k + 1) +
                    u" of the year', '" + year + u"-02-" + decimal(10 + k % 18) + u"', '" + year + u"-02-" +
                    decimal(10 + k % 18) + u"')");
                // Every second course gets a source row, 10 in each period, so the document has
                // courses of both kinds.
                if (k % 2 == 0) c.Execute(u"INSERT INTO cpd_source (ind_cpd_ref, object_ref) VALUES (" + key + u", 1)");
            }
        }
    }
    ~Database() {
        // Pooled connections have to let go of bench.db before its folder is deleted.
        db::Connection::CloseIdle();
        fs::remove_all(folder);
    }
};

// Made in main: the thread's connection pool must still exist when the database is removed.
Database* the_database = nullptr;
// Valid only after main has set the pointer, which it does before any benchmark runs.
Database& database() {
    return *the_database;
}

// The statement as a page makes it, written over the same file each time.
class CpdDocument {
public:
    explicit CpdDocument(Database& d)
        : template_(automation::from_utf8(kTemplate.string())),
          out_(automation::from_utf8((d.folder / "statement.docx").string())) {
        doc_.DNSConnectionString = d.cs;
        doc_.IndProgrammeRef = kProgramme;
        doc_.LetWordTableFormat(1);
        doc_.AddSqlBookMark(
            u"SELECT label_name AS member_name, 1 AS HomeAddress FROM individual WHERE individual_ref = 1");
    }
    bool once() {
        if (doc_.GenerateCPDDocument(template_, out_, u"", automation::Variant::missing())) return true;
        std::fprintf(stderr, "%s\n", automation::to_utf8(doc_.ErrDesc).c_str());
        return false;
    }

private:
    worddoc::WordDoc doc_;
    const std::u16string template_, out_;
};

// The bytes to a temporary file beside target, renamed into place, without the sync of the
// durable write: what the sync adds is the difference.
bool write_and_rename(const fs::path& target, const std::string& bytes) {
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".unsynced");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), target.c_str()) == 0;
}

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
// with rows, also run the statement's queries bare, reading every row.
class Floor {
public:
    Floor(Database& d, bool read_rows) : out_(d.folder / "copy.docx") {
        if (!read_rows) return;
        sqlite3_open_v2(d.file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        for (const std::string& sql : statement_queries()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK)
                queries_.push_back(s);
        }
    }
    ~Floor() {
        for (sqlite3_stmt* s : queries_) sqlite3_finalize(s);
        if (db_) sqlite3_close_v2(db_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    size_t queries() const { return queries_.size(); }

    bool once() {
        for (sqlite3_stmt* s : queries_) {
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            sqlite3_reset(s);
        }
        fs::copy_file(kTemplate, out_, fs::copy_options::overwrite_existing);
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
        const bool parsed =
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata).status ==
            pugi::status_ok;
        std::ostringstream saved;
        document.save(saved, "", pugi::format_raw);
        benchmark::DoNotOptimize(saved.str());
        return parsed;
    }

private:
    fs::path out_;
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> queries_;
};

}  // namespace

int main() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(install_trace));
    constexpr int kRounds = 21, kCallsPerRound = 10;
    Database database;
    the_database = &database;
    CpdDocument cpd(database);
    if (!cpd.once()) return 1;
    const std::string statement = *base::read_file_contents(database.folder / "statement.docx");
    const fs::path durable = database.folder / "durable.docx", unsynced = database.folder / "unsynced.docx";
    Floor floor(database, false), floor_with_rows(database, true);
    constexpr const char *kCpd = "GenerateCPDDocument", *kDurable = "the statement's durable write",
                         *kUnsynced = "the same write without the sync", *kFloor = "copy + one parse/save",
                         *kFloorRows = "copy + one parse/save + its rows";
    bench::AlternatingRounds rounds(kRounds, kCallsPerRound);
    rounds.add(kCpd, [&] { return cpd.once(); });
    rounds.add(kDurable, [&] {
        docx::write_file_atomically(durable, statement);
        return true;
    });
    rounds.add(kUnsynced, [&] { return write_and_rename(unsynced, statement); });
    rounds.add(kFloor, [&] { return floor.once(); });
    rounds.add(kFloorRows, [&] { return floor_with_rows.once(); });
    if (!rounds.run()) return 1;
    rounds.print_times();
    const double ours = rounds.median_us(kCpd) / 1000, write = rounds.median_us(kDurable) / 1000,
                 sync = write - rounds.median_us(kUnsynced) / 1000;
    std::printf("the statement: %zu bytes; the floor with rows runs %zu queries\n", statement.size(),
                floor_with_rows.queries());
    std::printf("of a CPD document's %.2f ms the durable write takes %.2f ms, its sync %.2f ms\n", ours, write, sync);
    const std::vector<std::pair<std::string, double>> no_sync{{kDurable, -1}, {kUnsynced, 1}}, no_write{{kDurable, -1}};
    for (const char* baseline : {kFloor, kFloorRows}) {
        const auto all = rounds.ratio(kCpd, baseline), unsynced_ratio = rounds.ratio(kCpd, baseline, no_sync),
                   unwritten = rounds.ratio(kCpd, baseline, no_write);
        std::printf(
            "ratio: a CPD document / %s = %.2f (quartiles %.2f-%.2f); without the sync %.2f; without the durable "
            "write %.2f%s\n",
            baseline, all.median, all.lower_quartile, all.upper_quartile, unsynced_ratio.median, unwritten.median,
            baseline == kFloor ? " (aim <= 3)" : "");
    }
    return 0;
}
