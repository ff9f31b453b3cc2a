// The embedded back end: SQLite files in WAL mode, SQL Server-dialect batches translated
// statement by statement, prepared statements cached per connection. The literals of a batch are
// bound as parameters, so that batches of one shape share their translation and statements
// (literal_shapes.h); "Parameterization=None" in the connection string runs every batch as written.
#include <sqlite3.h>

#include <thread>

#include "automation/strings.h"
#include "base/scope_exit.h"
#include "database/backends.h"
#include "database/column_types.h"
#include "database/connection_string.h"
#include "database/database_file.h"
#include "database/emulated_procedures.h"
#include "database/provider_error.h"
#include "database/sqlite/connection_settings.h"
#include "database/sqlite/nocase_collation.h"
#include "database/sqlite/prepared_statement.h"
#include "database/sqlite/process_settings.h"
#include "database/sqlite/shaped_binding.h"
#include "database/sqlite/sqlite_values.h"
#include "database/sqlite/statement_clock.h"
#include "database/sqlite/writer_turns.h"
#include "database/text_map.h"
#include "database/tsql/literal_shapes.h"
#include "database/tsql/tokenizer.h"
#include "database/wal_checkpoints.h"

namespace db {

namespace {

// How long a writer waits for the writers of this process before it; other processes' writers
// are waited for by SQLite's busy handler, for the same time.
constexpr std::chrono::milliseconds kWriterWait = sqlite::kBusyTimeout;

using sqlite::LentStatement;
using sqlite::Prepared;

// The connection and its statement cache; cursors keep it alive while they read.
struct Core {
    sqlite::ConnectionHandle db;  // closed last, after the statements below are finalized
    sqlite::StatementCache statements{sqlite::kStatementCacheSize};
    uint64_t generation = 0;  // advanced on every Reset; older cursors are closed
    std::optional<int64_t> scope_identity;
    std::shared_ptr<sqlite::WriterTurns> writers;  // of this database file
    sqlite::WriterTurn turn;                       // held while a transaction is open
    int64_t page_size = 4096;
    bool utf8_file = true;  // the file stores text in UTF-8, which cells are read from directly

    // BEGIN IMMEDIATE and COMMIT run for every unit of work: prepared once, not per call.
    sqlite::StatementHandle begin_statement;
    sqlite::StatementHandle commit_statement;

    [[noreturn]] void fail(int rc) const { sqlite::raise_sqlite_error(db.get(), rc); }

    LentStatement lend(std::u16string_view sql) {
        return statements.lend(sql, [this](std::u16string_view text) { return sqlite::prepare(db.get(), text); });
    }

    void exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) fail(rc);
    }

    // Runs a statement of no rows kept prepared in slot (prepared on first use).
    void run_kept(sqlite::StatementHandle& slot, const char* sql) {
        if (!slot) {
            sqlite3_stmt* s = nullptr;
            const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
            slot.reset(s);
            if (rc != SQLITE_OK) fail(rc);
        }
        const int rc = sqlite3_step(slot.get());
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            sqlite3_reset(slot.get());
            return;
        }
        // The message is read before the reset, which leaves the statement ready for the next try.
        const std::u16string message(static_cast<const char16_t*>(sqlite3_errmsg16(db.get())));
        sqlite3_reset(slot.get());
        raise_provider(rc, message, u"SQLite");
    }

    // Steps once; SQLITE_ROW or SQLITE_DONE, anything else raises (the statement goes back to the
    // cache as the error leaves its holder's scope).
    int step(const LentStatement& statement) {
        const int rc = sqlite3_step(statement->get());
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
        sqlite3_reset(statement->get());
        end_turn_if_no_transaction();
        fail(rc);
    }

    // A write outside a transaction takes its turn for as long as it runs.
    sqlite::WriterTurn turn_for(const LentStatement& statement) {
        if (turn.held() || sqlite3_stmt_readonly(statement->get())) return {};
        return sqlite::WriterTurn(*writers, kWriterWait);
    }

    // Some failures make SQLite roll the transaction back on its own; its turn ends with it.
    void end_turn_if_no_transaction() {
        if (turn.held() && sqlite3_get_autocommit(db.get())) turn.reset();
    }

    // A transaction that will write: this process's writers of the file one after another, and
    // the write lock taken at once, so a transaction never finds it gone after its first read.
    void begin() {
        if (!sqlite3_get_autocommit(db.get()))
            raise_provider(err::ErrorsInCommand, u"A transaction is already open on this connection", u"SQLite");
        turn = sqlite::WriterTurn(*writers, kWriterWait);
        base::ScopeExit give_turn_back([this] { turn.reset(); });
        run_kept(begin_statement, "BEGIN IMMEDIATE");
        give_turn_back.dismiss();
    }
    // The turn ends with the transaction, also when COMMIT fails and SQLite rolled it back.
    void commit() {
        base::ScopeExit end_turn([this] { end_turn_if_no_transaction(); });
        run_kept(commit_statement, "COMMIT");
    }
    void rollback() {
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        turn.reset();
    }

    // Into the Variants of the row before, whose text buffers are reused.
    void read_row(const Prepared& p, std::vector<Variant>& row) const {
        row.resize(p.kinds.size());
        for (size_t i = 0; i < p.kinds.size(); ++i)
            sqlite::read_value(p.get(), static_cast<int>(i), p.kinds[i], utf8_file, row[i]);
    }
};

// Rows read as the caller moves on; the statement goes back to the cache at the end.
class StatementCursor final : public Cursor {
public:
    StatementCursor(std::shared_ptr<Core> core, LentStatement statement)
        : core_(std::move(core)),
          statement_(std::move(statement)),
          generation_(core_->generation),
          columns_(statement_->columns) {}

    bool Fetch(std::vector<Variant>& row) override {
        if (statement_.empty()) return false;
        if (generation_ != core_->generation)
            raise_provider(err::ObjectClosed, u"Operation is not allowed when the connection is closed", u"SQLite");
        if (!first_row_read_) {
            first_row_read_ = true;  // the batch stepped onto the first row already
        } else if (core_->step(statement_) == SQLITE_DONE) {
            statement_.give_back();
            return false;
        }
        core_->read_row(*statement_, row);
        return true;
    }
    const std::vector<std::u16string>& Columns() const override { return *columns_; }

private:
    std::shared_ptr<Core> core_;  // outlives the statement below, which goes back into its cache
    LentStatement statement_;
    uint64_t generation_;
    bool first_row_read_ = false;
    std::shared_ptr<const std::vector<std::u16string>> columns_;  // kept once the statement has gone back
};

// After each commit, with the pages now in the log.
int wal_hook(void* core, sqlite3* db, const char* name, int pages) {
    const int64_t bytes = int64_t{pages} * static_cast<Core*>(core)->page_size;
    if (bytes > kWalHardLimit) {
        // The background could not keep up: this writer (holding the writers' turn) waits until
        // the log is truncated, also while the background's own checkpoint is still running.
        for (int tries = 0; tries < 2000; ++tries) {
            if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_BUSY) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (bytes > kCheckpointAt) {
        BackgroundCheckpoints::nudge();
    }
    return SQLITE_OK;
}

void scope_identity_function(sqlite3_context* context, int, sqlite3_value**) {
    auto core = static_cast<Core*>(sqlite3_user_data(context));
    if (core->scope_identity)
        sqlite3_result_int64(context, *core->scope_identity);
    else
        sqlite3_result_null(context);
}

class SqliteSession final : public Session, public StatementRunner {
public:
    explicit SqliteSession(const std::u16string& connection_string) : core_(std::make_shared<Core>()) {
        auto path = connection_value(connection_string, u"Data Source");
        if (auto p = connection_value(connection_string, u"Parameterization"))
            parameterize_ = !automation::equals_ignore_case(*p, u"None");
        if (!path || path->empty())
            raise_provider(err::InvalidConnection, u"The SQLite connection string names no Data Source", u"SQLite");
        // Existing files only: init-db creates them.
        require_existing_database(connection_string);
        sqlite::apply_process_settings();
        const int create = *path == u":memory:" ? SQLITE_OPEN_CREATE : 0;
        sqlite3* opened = nullptr;
        const int rc = sqlite3_open_v2(automation::to_utf8(*path).c_str(), &opened,
                                       SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, nullptr);
        core_->db.reset(opened);
        if (rc != SQLITE_OK) {
            std::u16string message = u"Cannot open the SQLite database: " +
                                     automation::ascii(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(rc));
            raise_provider(rc, message, u"SQLite");
        }
        sqlite3* db = core_->db.get();
        sqlite3_extended_result_codes(db, 1);
        const char* file = sqlite3_db_filename(db, "main");
        // A database in memory is this connection's alone.
        core_->writers = sqlite::WriterTurns::of_file(
            file && *file ? std::string(file) : "memory:" + std::to_string(reinterpret_cast<uintptr_t>(db)));
        if (int r = sqlite::configure_connection(db, sqlite::kBusyTimeout); r != SQLITE_OK) core_->fail(r);
        // The background checkpoints run them off the request path, not inside this one's COMMIT
        // (the hook takes the place of SQLite's automatic checkpoints).
        if (BackgroundCheckpoints::running()) {
            core_->page_size = sqlite::first_value(db, "PRAGMA page_size", int64_t{0},
                                                   [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 0); });
            sqlite3_wal_hook(db, wal_hook, core_.get());
        }
        core_->utf8_file = sqlite::first_value(db, "PRAGMA encoding", false, [](sqlite3_stmt* s) {
            auto encoding = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            return encoding && std::string_view(encoding) == "UTF-8";
        });
        if (int r = sqlite::register_nocase_collation(db); r != SQLITE_OK) core_->fail(r);
        if (int r = sqlite::register_statement_clock(db); r != SQLITE_OK) core_->fail(r);
        if (int r = sqlite3_create_function_v2(db, "scope_identity", 0, SQLITE_UTF8, core_.get(),
                                               scope_identity_function, nullptr, nullptr, nullptr);
            r != SQLITE_OK)
            core_->fail(r);
        dialect_.native = true;
        dialect_.column_type = [this](std::u16string_view table, std::u16string_view column) {
            return declared_type(table, column);
        };
    }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql) override {
        if (parameterize_) {
            // Each text the components compose is new (its values are in it): one scan finds its
            // shape's key and its literals, and the shape's translation is looked up by that key.
            const tsql::RawShape raw = tsql::raw_shape(sql);
            if (std::shared_ptr<const std::vector<Shaped>> shaped = shaped_batch(raw)) {
                const std::vector<tsql::Literal>& literals = raw.literals;
                return run_batch(shaped->size(), [&](size_t k) {
                    const Shaped& statement = (*shaped)[k];
                    Planned planned{statement.control, {}, {}, &statement.statement, &literals};
                    if (statement.statement.every_slot_bound)
                        planned.view = statement.statement.all_bound_text;
                    else
                        planned.owned = statement.statement.text(literals);
                    return planned;
                });
            }
        }
        const std::vector<Translated>& statements = translation(sql);
        return run_batch(statements.size(), [&](size_t k) {
            return Planned{statements[k].control, statements[k].text, {}, nullptr, nullptr};
        });
    }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql, std::span<const Variant> values) override {
        const std::vector<Translated>& statements = translation(sql);
        if (statements.size() != 1 || statements.front().control != Control::None)
            raise_provider(err::ErrorsInCommand, u"A statement with bound values must be a single statement",
                           u"SQLite");
        // The turn is declared first so that it ends after the statement has gone back.
        sqlite::WriterTurn turn;
        LentStatement statement = core_->lend(statements.front().text);
        sqlite3_stmt* s = statement->get();
        if (sqlite3_bind_parameter_count(s) != static_cast<int>(values.size()))
            raise_provider(err::ErrorsInCommand, u"The statement's markers and the values given differ in number",
                           u"SQLite");
        for (size_t i = 0; i < values.size(); ++i) {
            if (int rc = sqlite::bind_value(s, static_cast<int>(i + 1), values[i]); rc != SQLITE_OK) core_->fail(rc);
        }
        core_->scope_identity.reset();
        turn = core_->turn_for(statement);
        if (core_->step(statement) == SQLITE_ROW) {
            auto cursor = std::make_unique<StatementCursor>(core_, std::move(statement));
            // The turn ends with this call, so a write's rows are read before.
            if (turn.held()) return BufferedCursor::drain(*cursor);
            return cursor;
        }
        after_statement(*statement);
        // A query that found no rows keeps its columns.
        auto empty = std::make_unique<BufferedCursor>(*statement->columns);
        statement.give_back();
        if (schema_changed_) forget_schema();
        return empty;
    }

    ProcedureResult Call(std::u16string_view procedure, const std::vector<Argument>& arguments) override {
        return call_emulated_procedure(*this, procedure, arguments);
    }

    void ExecuteScript(std::u16string_view script) override {
        forget_schema();
        core_->begin();
        char* message = nullptr;
        const int rc = sqlite3_exec(core_->db.get(), automation::to_utf8(script).c_str(), nullptr, nullptr, &message);
        std::u16string text = message ? automation::from_utf8(message) : u"";
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            core_->rollback();
            raise_provider(rc, text, u"SQLite");
        }
        core_->commit();
        forget_schema();
    }

    void Begin() override { core_->begin(); }
    void Commit() override { core_->commit(); }
    void Rollback() override {
        savepoints_ = 0;
        core_->rollback();
    }

    void Reset() override {
        ++core_->generation;
        // Statements still lent to cursors may hold the transaction open; the cached ones are reset.
        sqlite3* db = core_->db.get();
        if (core_->statements.lent() > 0) {
            for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
                if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
            }
        }
        savepoints_ = 0;
        // The turn goes back even when the rollback fails (the session is then dropped).
        base::ScopeExit end_turn([this] { core_->turn.reset(); });
        if (!sqlite3_get_autocommit(db)) core_->exec("ROLLBACK");
    }

    // --- StatementRunner, for the emulated procedures ---

    std::unique_ptr<BufferedCursor> run(const std::u16string& statement,
                                        const std::vector<NamedValue>& values) override {
        LentStatement lent = core_->lend(statement);
        sqlite3_stmt* s = lent->get();
        const int count = sqlite3_bind_parameter_count(s);
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(s, i);
            if (!name) continue;
            const std::u16string wanted = automation::from_utf8(name);
            for (const auto& v : values) {
                if (automation::equals_ignore_case(v.name, wanted)) {
                    if (int rc = sqlite::bind_value(s, i, v.value); rc != SQLITE_OK) core_->fail(rc);
                    break;
                }
            }
        }
        auto rows = std::make_unique<BufferedCursor>(*lent->columns);
        std::vector<Variant> row;
        while (core_->step(lent) == SQLITE_ROW) {
            core_->read_row(*lent, row);
            rows->add(row);
        }
        after_statement(*lent);
        lent.give_back();
        if (schema_changed_) forget_schema();
        return rows;
    }
    // A procedure called inside an open transaction runs in a savepoint of it; outside one, in a
    // transaction of its own.
    void begin_savepoint() override {
        if (sqlite3_get_autocommit(core_->db.get())) return core_->begin();
        core_->exec("SAVEPOINT procedure_call");
        ++savepoints_;
    }
    void release_savepoint() override {
        if (savepoints_ == 0) return core_->commit();
        --savepoints_;
        core_->exec("RELEASE procedure_call");
    }
    void rollback_to_savepoint() override {
        if (savepoints_ == 0) return core_->rollback();
        --savepoints_;
        sqlite3_exec(core_->db.get(), "ROLLBACK TO procedure_call; RELEASE procedure_call", nullptr, nullptr, nullptr);
        core_->end_turn_if_no_transaction();
    }
    const tsql::Dialect& dialect() override { return dialect_; }

private:
    // Transaction statements in SQL text work as the contract's own calls.
    enum class Control { None, Begin, Commit, Rollback };
    struct Translated {
        std::u16string text;
        Control control = Control::None;
    };

    struct Shaped {
        tsql::ShapedStatement statement;
        Control control;
    };

    std::shared_ptr<Core> core_;
    tsql::Dialect dialect_;
    bool parameterize_ = true;  // literals lifted into parameters ("Parameterization=None" turns it off)
    TextMap<std::vector<Translated>> translations_;
    TextMap<std::shared_ptr<const std::vector<Shaped>>> shapes_;  // by RawShape key; null: runs as it is
    int savepoints_ = 0;                                          // of procedures running inside a transaction
    bool schema_changed_ = false;                                 // by a statement of the batch running now
    TextMap<TextMap<std::u16string>> declared_types_;             // lower-case table, then column

    const std::vector<Translated>& translation(std::u16string_view sql) {
        auto it = translations_.find(sql);
        if (it != translations_.end()) return it->second;
        std::vector<Translated> statements;
        for (std::u16string& text : tsql::translate_batch(sql, dialect_)) {
            const Control control = control_of(text);
            statements.push_back({std::move(text), control});
        }
        if (translations_.size() >= sqlite::kTranslationCacheSize) translations_.clear();
        return translations_.emplace(std::u16string(sql), std::move(statements)).first->second;
    }

    // A statement of a batch as it is about to run.
    struct Planned {
        Control control;
        std::u16string_view view;  // the text, when it is kept elsewhere
        std::u16string owned;      // the text, when it is made for this run
        const tsql::ShapedStatement* shaped;
        const std::vector<tsql::Literal>* literals;
        std::u16string_view text() const { return owned.empty() ? view : std::u16string_view(owned); }
    };

    // Runs the statements of a batch in order; the result is that of the first query.
    template <class PlanAt>
    std::unique_ptr<Cursor> run_batch(size_t count, PlanAt&& plan_at) {
        // A statement that changes the schema clears the caches, which hold the statements run
        // here: the clearing waits until the batch is over.
        base::ScopeExit forget_after_batch([this] {
            if (schema_changed_) forget_schema();
        });
        core_->scope_identity.reset();
        std::unique_ptr<Cursor> result;
        for (size_t k = 0; k < count; ++k) {
            const Planned statement = plan_at(k);
            if (statement.control != Control::None) {
                transaction_statement(statement.control);
                continue;
            }
            // The turn is declared first so that it ends after the statement has gone back.
            sqlite::WriterTurn turn;
            LentStatement lent = core_->lend(statement.text());
            if (statement.shaped) {
                if (int rc = sqlite::bind_shaped(lent->get(), *statement.shaped, *statement.literals, core_->utf8_file);
                    rc != SQLITE_OK)
                    core_->fail(rc);
            }
            const bool last = k + 1 == count;
            turn = core_->turn_for(lent);
            if (core_->step(lent) == SQLITE_ROW) {
                if (result) {
                    while (core_->step(lent) == SQLITE_ROW) {
                    }
                } else {
                    auto cursor = std::make_unique<StatementCursor>(core_, std::move(lent));
                    // Later statements still run, and a write's turn ends with this statement, so
                    // the rows are read before.
                    if (last && !turn.held())
                        result = std::move(cursor);
                    else
                        result = BufferedCursor::drain(*cursor);
                }
                continue;
            }
            // A query that found no rows is the batch's result all the same, with its columns.
            if (!result && !lent->columns->empty()) result = std::make_unique<BufferedCursor>(*lent->columns);
            after_statement(*lent);
        }
        if (!result) result = std::make_unique<BufferedCursor>();
        return result;
    }

    // The shape translated, from the cache or now; null when batches of this shape run as they are.
    std::shared_ptr<const std::vector<Shaped>> shaped_batch(const tsql::RawShape& raw) {
        if (raw.literals.empty()) return nullptr;  // nothing to lift: the text is its own shape
        auto it = shapes_.find(raw.key);
        if (it == shapes_.end()) {
            std::shared_ptr<std::vector<Shaped>> shaped;
            if (auto statements = tsql::translate_shape(raw, dialect_)) {
                shaped = std::make_shared<std::vector<Shaped>>();
                for (auto& statement : *statements) {
                    const Control control =
                        statement.slots.empty() ? control_of(statement.pieces.front()) : Control::None;
                    shaped->push_back({std::move(statement), control});
                }
            }
            if (shapes_.size() >= sqlite::kTranslationCacheSize) shapes_.clear();
            it = shapes_.emplace(raw.key, std::move(shaped)).first;
        }
        return it->second;
    }

    // BEGIN [TRAN[SACTION]], COMMIT, END, ROLLBACK (not ROLLBACK TO a savepoint).
    static Control control_of(std::u16string_view statement) {
        const std::vector<tsql::Token> tokens = tsql::tokenize(statement);
        std::vector<const tsql::Token*> words;
        for (const auto& t : tokens)
            if (t.kind != tsql::TokenKind::Space && t.kind != tsql::TokenKind::Comment) words.push_back(&t);
        if (words.empty()) return Control::None;
        const tsql::Token& first = *words[0];
        const bool only_transaction_word =
            words.size() == 1 ||
            (words.size() == 2 && (tsql::is_word(*words[1], u"transaction") || tsql::is_word(*words[1], u"tran") ||
                                   tsql::is_word(*words[1], u"work")));
        if (!only_transaction_word) return Control::None;
        if (tsql::is_word(first, u"begin")) return Control::Begin;
        if (tsql::is_word(first, u"commit") || tsql::is_word(first, u"end")) return Control::Commit;
        if (tsql::is_word(first, u"rollback")) return Control::Rollback;
        return Control::None;
    }

    void transaction_statement(Control control) {
        switch (control) {
            case Control::Begin: return core_->begin();
            case Control::Commit: return core_->commit();
            case Control::Rollback: return core_->rollback();
            case Control::None: return;
        }
    }

    void after_statement(const Prepared& p) {
        if (p.inserts && sqlite3_changes(core_->db.get()) > 0)
            core_->scope_identity = sqlite3_last_insert_rowid(core_->db.get());
        if (p.changes_schema) schema_changed_ = true;
    }

    // What the translation knows of the schema is dropped when this session changes it.
    void forget_schema() {
        schema_changed_ = false;
        translations_.clear();
        shapes_.clear();
        declared_types_.clear();
        core_->statements.clear();
    }

    std::u16string declared_type(std::u16string_view table, std::u16string_view column) {
        const std::u16string t = automation::LCase(table);
        auto it = declared_types_.find(t);
        if (it == declared_types_.end()) {
            TextMap<std::u16string> columns;
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(core_->db.get(), "SELECT name, type FROM pragma_table_info(?1)", -1, &s, nullptr) ==
                SQLITE_OK) {
                const std::string name = automation::to_utf8(table);
                sqlite3_bind_text(s, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    auto c = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                    auto type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                    columns[automation::LCase(automation::from_utf8(c ? c : ""))] = base_type_name(type);
                }
            }
            sqlite3_finalize(s);
            it = declared_types_.emplace(t, std::move(columns)).first;
        }
        auto c = it->second.find(automation::LCase(column));
        return c == it->second.end() ? std::u16string() : c->second;
    }
};

}  // namespace

std::unique_ptr<Session> open_sqlite_session(const std::u16string& connection_string) {
    return std::make_unique<SqliteSession>(connection_string);
}

}  // namespace db
