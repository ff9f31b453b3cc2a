// The protected form page's work done bare, as the baseline of bench/host_bench.sh: answers every
// GET with the page's HTML (a template taken from the real page, with a fresh form identifier) and
// stores the form as the page's Commit does, one row and five data rows, through statements
// prepared once and bound, in BEGIN IMMEDIATE ... COMMIT taken in turn. Each client connection has a
// thread that reads and writes it; at most N of them render and store at once, each with one of N
// database connections (so with N clients it is N threads each serving one keep-alive connection).
//
// usage: bare_form_server --db FILE --template FILE [--threads N]   (listens on a free port)
#include <sqlite3.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <semaphore>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

struct Row {
    const char* name;
    const char* value;
};
// The page the form belongs to, stored with it.
const char* const kPagePath = "/forms/protected.page";
const Row kRows[] = {{"MemberNumber", "M-10442"},
                     {"MemberName", "Ann O'Neill & Co"},
                     {"Grade_radio", "Full"},
                     {"Newsletter_checkbox", "Y"},
                     {"MemberRef", "10442"}};

// A step reports success as SQLITE_ROW or SQLITE_DONE, so both pass along with SQLITE_OK. The
// message is read from the connection, so call this before further work on db replaces it.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// One thread's connection and its statements.
class Store {
public:
    explicit Store(const std::string& file) {
        check(sqlite3_open(file.c_str(), &db_), db_, "open");
        sqlite3_busy_timeout(db_, 5000);
        // The same settings as the library's SQLite connections.
        check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                           nullptr, nullptr),
              db_, "settings");
        prepare("BEGIN IMMEDIATE", &begin_);
        prepare("COMMIT", &commit_);
        prepare("INSERT INTO FormValidator (FormGuid, Securita, InsertedDateTime, PagePath) VALUES (?, ?, ?, ?)",
                &form_);
        prepare("INSERT INTO FormValidatorData (FormGuid, Name, Value, InsertedDateTime) VALUES (?, ?, ?, ?)", &data_);
    }
    // Writers of the file take turns on a lock of the process, so none sleeps in SQLite's busy handler.
    void store(const std::string& guid) {
        static std::mutex writer;
        std::lock_guard turn(writer);
        std::string now = local_now();
        run(begin_);
        sqlite3_bind_text(form_, 1, guid.data(), static_cast<int>(guid.size()), SQLITE_STATIC);
        sqlite3_bind_int(form_, 2, 1);
        sqlite3_bind_text(form_, 3, now.data(), static_cast<int>(now.size()), SQLITE_STATIC);
        sqlite3_bind_text(form_, 4, kPagePath, -1, SQLITE_STATIC);
        run(form_);
        for (const Row& row : kRows) {
            sqlite3_bind_text(data_, 1, guid.data(), static_cast<int>(guid.size()), SQLITE_STATIC);
            sqlite3_bind_text(data_, 2, row.name, -1, SQLITE_STATIC);
            sqlite3_bind_text(data_, 3, row.value, -1, SQLITE_STATIC);
            sqlite3_bind_text(data_, 4, now.data(), static_cast<int>(now.size()), SQLITE_STATIC);
            run(data_);
        }
        run(commit_);
    }

private:
    void prepare(const char* sql, sqlite3_stmt** stmt) {
        // The statements live as long as the connection, which is what the persistent flag tells
        // SQLite. The SQL text doubles as the label of an error.
        check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr), db_, sql);
    }
    // One step completes each of these statements, since none returns rows. The reset comes before
    // the check, so the statement can be bound again even when check throws.
    void run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        check(rc, db_, sqlite3_sql(stmt));
    }
    static std::string local_now() {
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        // Taken from the same clock reading as the seconds: a count ending in 123 gives the suffix
        // ".123".
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[32];
        size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        // With a four-digit year n is 19, so the suffix starts at text + 19 and ends, with its
        // null, within 24 of the 32 bytes.
        std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
        return text;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *form_ = nullptr, *data_ = nullptr;
};

std::string new_guid(std::mt19937_64& random) {
    static const char* hex = "0123456789ABCDEF";
    std::string guid = "XXXXXXXX-XXXX-4XXX-XXXX-XXXXXXXXXXXX";
    // Each X takes the low four bits of a new random number, so 10 becomes 'A'. The hyphens and
    // the 4 stay as they are.
    for (char& c : guid)
        if (c == 'X') c = hex[random() & 15];
    return guid;
}

// The page's output split at its form identifier, so each answer carries a fresh one.
struct Template {
    std::string before, after;
};

Template load_template(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    const std::string marker = "name=\"FormGuid\" value=\"";
    size_t at = page.find(marker);
    // A file that can't be opened leaves page empty, so it ends here too.
    if (at == std::string::npos) throw std::runtime_error("the template has no FormGuid field");
    at += marker.size();
    // The old value is dropped and both quotes are kept: value="ABC"> splits into text ending in
    // value=" and text starting with ">.
    return {page.substr(0, at), page.substr(page.find('"', at))};
}

// N database connections and the right to work with one, lent to one request at a time.
class Stores {
public:
    Stores(const std::string& file, int n) : free_(n) {
        for (int i = 0; i < n; ++i) idle_.push_back(std::make_unique<Store>(file));
    }
    // Renders and stores one answer with an idle connection, waiting for one if all are busy.
    template <class Work>
    void with_one(Work&& work) {
        free_.acquire();
        std::unique_ptr<Store> store;
        {
            std::lock_guard lock(mutex_);
            store = std::move(idle_.back());
            idle_.pop_back();
        }
        work(*store);
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(store));
        }
        free_.release();
    }

private:
    std::counting_semaphore<> free_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Store>> idle_;
};

void serve_connection(tcp::socket socket, Stores& stores, const Template& page) {
    thread_local std::mt19937_64 random(std::random_device{}());
    boost::beast::flat_buffer buffer;
    socket.set_option(tcp::no_delay(true));
    for (;;) {
        http::request<http::string_body> req;
        boost::beast::error_code ec;
        http::read(socket, buffer, req, ec);
        if (ec) return;
        http::response<http::string_body> res(http::status::ok, req.version());
        stores.with_one([&](Store& store) {
            std::string guid = new_guid(random);
            res.set(http::field::content_type, "text/html; charset=utf-8");
            res.body() = page.before + guid + page.after;
            res.keep_alive(req.keep_alive());
            res.prepare_payload();
            store.store(guid);
        });
        http::write(socket, res, ec);
        if (ec || !req.keep_alive()) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string db, template_file;
    int threads = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--db")
            db = argv[i + 1];
        else if (option == "--template")
            template_file = argv[i + 1];
        else if (option == "--threads")
            threads = std::stoi(argv[i + 1]);
    }
    if (db.empty() || template_file.empty() || threads < 1) {
        std::fprintf(stderr, "usage: bare_form_server --db FILE --template FILE [--threads N]\n");
        return 2;
    }
    const Template page = load_template(template_file);
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::fprintf(stderr, "bare_form_server: listening on http://127.0.0.1:%d/ (%d threads)\n",
                 acceptor.local_endpoint().port(), threads);

    Stores stores(db, threads);
    for (;;) {
        tcp::socket socket = acceptor.accept();
        std::thread(serve_connection, std::move(socket), std::ref(stores), std::cref(page)).detach();
    }
}
