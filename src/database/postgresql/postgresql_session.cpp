// The PostgreSQL back end (libpq): SQL Server-dialect batches translated statement by statement,
// their literals bound as parameters so that batches of one shape share one prepared statement
// (as on SQLite), procedures run as functions, transactions SERIALIZABLE.
#include <libpq-fe.h>

#include <unordered_map>

#include "automation/strings.h"
#include "database/backends.h"
#include "database/buffered_cursor.h"
#include "database/connection_string.h"
#include "database/postgresql/catalogue.h"
#include "database/postgresql/connection_parameters.h"
#include "database/postgresql/postgresql_errors.h"
#include "database/postgresql/postgresql_values.h"
#include "database/postgresql/result.h"
#include "database/postgresql/transactions.h"
#include "database/provider_error.h"
#include "database/tsql/literal_shapes.h"
#include "database/tsql/tokenizer.h"
#include "database/tsql/translator.h"

namespace db {

namespace {

using postgresql::Parameter;
using postgresql::Result;

// Entries allowed in translations_ and in shapes_, each counted by itself. A full map is emptied
// whole before the next entry goes in, so no order of use is tracked.
constexpr size_t kTranslationCacheSize = 256;
// Prepared statements kept per connection; past this they are all let go at the next reset.
constexpr size_t kPreparedLimit = 512;

// Lets the maps be searched with a u16string_view without building a string first. The lookup
// relies on a string and a view of the same text having the same hash, which the standard
// guarantees.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};
template <class T>
using TextMap = std::unordered_map<std::u16string, T, TextHash, std::equal_to<>>;

// Transaction statements in SQL text work as the contract's own calls.
enum class Control { None, Begin, Commit, Rollback };

// Counts the words left once blanks and comments are dropped. "begin tran" has two and is Begin, a
// lone "end" is Commit; "rollback tran s1" has three, so it is None and goes to the server as
// text.
Control control_of(std::u16string_view statement) {
    std::vector<tsql::Token> words;
    for (const auto& t : tsql::tokenize(statement))
        if (t.kind != tsql::TokenKind::Space && t.kind != tsql::TokenKind::Comment) words.push_back(t);
    if (words.empty() || words.size() > 2) return Control::None;
    if (words.size() == 2 && !(tsql::is_word(words[1], u"transaction") || tsql::is_word(words[1], u"tran") ||
                               tsql::is_word(words[1], u"work")))
        return Control::None;
    if (tsql::is_word(words[0], u"begin")) return Control::Begin;
    if (tsql::is_word(words[0], u"commit") || tsql::is_word(words[0], u"end")) return Control::Commit;
    if (tsql::is_word(words[0], u"rollback")) return Control::Rollback;
    return Control::None;
}

// Looks at the first significant token alone, so a comment ahead of a CREATE does not hide it.
bool changes_schema(std::u16string_view statement) {
    const tsql::Token t = tsql::first_significant_token(statement);
    return tsql::is_word(t, u"create") || tsql::is_word(t, u"drop") || tsql::is_word(t, u"alter");
}

// One statement ready to run: PostgreSQL text with $n markers and the values they take.
struct Runnable {
    std::u16string text;
    std::vector<Parameter> parameters;
    Control control = Control::None;
};

// One connection with the caches that depend on it. plan() turns a batch into statements, from a
// cached translation or shape where there is one; each then goes to transactions_ or through
// run(), which prepares it once and executes it by name.
class PostgresqlSession final : public Session {
public:
    explicit PostgresqlSession(const std::u16string& connection_string) {
        if (auto p = connection_value(connection_string, u"Parameterization"))
            parameterize_ = !automation::equals_ignore_case(*p, u"None");
        const postgresql::ConnectionParameters p = postgresql::connection_parameters(connection_string);
        // Both arrays point into the strings of p, which must stay alive and unchanged until
        // PQconnectdbParams returns. libpq finds their end by the null entry.
        std::vector<const char*> keys, values;
        for (size_t i = 0; i < p.keywords.size(); ++i) {
            keys.push_back(p.keywords[i].c_str());
            values.push_back(p.values[i].c_str());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string text = conn_ ? PQerrorMessage(conn_) : "out of memory";
            // libpq does not repeat a password, but a message never carries one.
            if (!p.password.empty())
                for (size_t at; (at = text.find(p.password)) != std::string::npos;)
                    text.replace(at, p.password.size(), "***");
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            // A constructor that throws never reaches the destructor, so the connection is let go
            // here, after its message was copied into text. PQfinish accepts null.
            PQfinish(conn_);
            conn_ = nullptr;
            raise_provider(postgresql::kConnectionFailure,
                           u"Cannot connect to the PostgreSQL server: " + automation::from_utf8(text), u"PostgreSQL");
        }
        // The server's notices (NOTICE, WARNING) are not the caller's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        transactions_ = postgresql::Transactions(conn_);
        dialect_.target = tsql::Target::Postgresql;
        // The callbacks hold this, so the session must stay at its address. They ask catalogue()
        // at each call instead of keeping a reference, which forget_schema() would leave dangling.
        dialect_.column_type = [this](std::u16string_view table, std::u16string_view column) {
            return catalogue().column_type(table, column);
        };
        dialect_.identity_column = [this](std::u16string_view table) { return catalogue().identity_column(table); };
    }
    ~PostgresqlSession() override { PQfinish(conn_); }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql) override {
        // The whole batch is translated before its first statement runs, against the catalogue as
        // it stands now. The plan owns its texts, so clearing a cache later cannot touch them.
        const std::vector<Runnable> statements = plan(sql);
        std::unique_ptr<Cursor> rows;
        bool schema_changed = false;
        for (const Runnable& statement : statements) {
            // Transaction statements written in SQL take the same path as Begin(), Commit() and
            // Rollback(); sent as plain text they would bypass transactions_.
            if (statement.control != Control::None) {
                control(statement.control);
                continue;
            }
            schema_changed = schema_changed || changes_schema(statement.text);
            auto cursor = run(statement.text, statement.parameters);
            // The first statement with a result set supplies the cursor, even if it has no rows,
            // since run() returns null just for a statement without one. Result sets of later
            // statements are dropped.
            if (!rows && cursor) rows = std::move(cursor);
        }
        // Left until the batch is done, so a batch of many CREATEs clears the caches once.
        if (schema_changed) forget_schema();
        if (!rows) rows = std::make_unique<BufferedCursor>();
        return rows;
    }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql, std::span<const Variant> values) override {
        // Literals in the text stay where they are, as this path does not go through plan(). The
        // reference points into translations_, which nothing clears before run() has finished with
        // the text.
        const std::vector<std::u16string>& statements = translation(sql);
        // The values belong to a single statement, so a text that translates to two statements, or
        // to none, is refused.
        if (statements.size() != 1 || control_of(statements.front()) != Control::None)
            raise_provider(err::ErrorsInCommand, u"A statement with bound values must be a single statement",
                           u"PostgreSQL");
        std::vector<Parameter> parameters;
        for (const Variant& v : values) parameters.push_back(postgresql::parameter_of(v));
        auto rows = run(statements.front(), parameters);
        if (!rows) rows = std::make_unique<BufferedCursor>();
        return rows;
    }

    // The name becomes part of the SQL text, so a character other than an ASCII letter, a digit,
    // "_" or "." is refused, while the values travel as parameters. Arguments go by position: two
    // of them give SELECT * FROM name($1, $2).
    ProcedureResult Call(std::u16string_view procedure, const std::vector<Argument>& arguments) override {
        for (char16_t c : procedure) {
            const bool word = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                              c == u'_' || c == u'.';
            if (!word)
                raise_provider(err::ErrorsInCommand,
                               u"Could not find stored procedure '" + std::u16string(procedure) + u"'", u"PostgreSQL");
        }
        std::u16string call = u"SELECT * FROM " + std::u16string(procedure) + u"(";
        std::vector<Parameter> parameters;
        for (size_t i = 0; i < arguments.size(); ++i) {
            call += (i ? u", $" : u"$") + automation::decimal(int64_t(i + 1));
            parameters.push_back(postgresql::untyped_parameter_of(arguments[i].value));
        }
        call += u")";
        ProcedureResult result;
        // Stands unless the function returns its own RETURN_VALUE column; if that comes back
        // without a row, the return value is null.
        result.return_value = Variant(int32_t{0});
        std::unique_ptr<BufferedCursor> rows = run(call, parameters);
        // A function of one column named RETURN_VALUE gives the procedure's return value.
        if (rows && rows->Columns().size() == 1 &&
            automation::equals_ignore_case(rows->Columns()[0], u"RETURN_VALUE")) {
            std::vector<Variant> row;
            result.return_value = rows->Fetch(row) ? row[0] : Variant::null();
            // That row was the return value, not data, so the caller gets an empty cursor in its
            // place.
            rows.reset();
        }
        result.rows = rows ? std::move(rows) : std::make_unique<BufferedCursor>();
        return result;
    }

    void ExecuteScript(std::u16string_view script) override {
        // Needed before the script as well as after it: a failing script throws below and never
        // reaches the second call, though one with its own COMMITs may already have changed the
        // schema.
        forget_schema();
        Result r(PQexec(conn_, automation::to_utf8(script).c_str()));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        // A script of nothing but blanks or comments reports PGRES_EMPTY_QUERY, which counts as
        // success.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            postgresql::raise_result_error(conn_, r.get(), false);
        forget_schema();
    }

    void Begin() override { transactions_.begin(); }
    void Commit() override { transactions_.commit(); }
    // Alone among the units of work of the database, so that it cannot lose again.
    void BeginAfterConflict() override { transactions_.begin_alone(); }
    void Rollback() override { transactions_.rollback(); }
    bool TransactionConflicted() const override { return transactions_.conflicted(); }

    void Reset() override {
        if (PQstatus(conn_) != CONNECTION_OK)
            raise_provider(postgresql::kConnectionFailure, u"The connection to the PostgreSQL server is lost",
                           u"PostgreSQL");
        const PGTransactionStatusType status = PQtransactionStatus(conn_);
        if (status == PQTRANS_ACTIVE || status == PQTRANS_UNKNOWN)
            raise_provider(postgresql::kConnectionFailure, u"The connection is in an unknown state", u"PostgreSQL");
        // Comes before DEALLOCATE, which the server would refuse inside a failed transaction.
        transactions_.rollback();
        if (prepared_.size() > kPreparedLimit) {
            simple("DEALLOCATE ALL");
            prepared_.clear();
        }
    }

private:
    PGconn* conn_ = nullptr;
    tsql::Dialect dialect_;
    bool parameterize_ = true;  // literals lifted into parameters ("Parameterization=None" turns it off)
    postgresql::Transactions transactions_;
    std::optional<postgresql::Catalogue> catalogue_;
    TextMap<std::string> prepared_;  // statement text and parameter types, to the prepared name
    // Runs on even after DEALLOCATE ALL, so a name is not given twice on one connection.
    size_t next_name_ = 0;
    TextMap<std::vector<std::u16string>> translations_;  // by the batch's text, for batches of no literals
    struct Shaped {
        std::vector<tsql::ShapedStatement> statements;
        std::vector<Control> controls;
    };
    TextMap<std::shared_ptr<const Shaped>> shapes_;  // by the shape's key; null: runs as it is

    postgresql::Catalogue& catalogue() {
        // Read at first need, and again at the first need after forget_schema().
        if (!catalogue_) catalogue_.emplace(postgresql::Catalogue::read(conn_));
        return *catalogue_;
    }

    void forget_schema() {
        // Translations and shapes were made with the catalogue's answers, so they have to go with
        // it.
        catalogue_.reset();
        translations_.clear();
        shapes_.clear();
        // In a failed transaction the server refuses DEALLOCATE, so the names are kept: the map
        // must go on matching what the server holds.
        if (!prepared_.empty() && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
            Result r(PQexec(conn_, "DEALLOCATE ALL"));
            prepared_.clear();
        }
    }

    Result simple(const char* sql) {
        Result r(PQexec(conn_, sql));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(r.get());
        return r;
    }

    void control(Control c) {
        switch (c) {
            case Control::Begin: return Begin();
            case Control::Commit: return Commit();
            case Control::Rollback: return Rollback();
            case Control::None: return;
        }
    }

    // Serves batches without literals, batches whose shape is null, those with bound values, and
    // every batch when parameterize_ is off. The reference holds until the map is next cleared.
    const std::vector<std::u16string>& translation(std::u16string_view sql) {
        auto it = translations_.find(sql);
        if (it != translations_.end()) return it->second;
        std::vector<std::u16string> statements = tsql::translate_batch(sql, dialect_);
        if (translations_.size() >= kTranslationCacheSize) translations_.clear();
        return translations_.emplace(std::u16string(sql), std::move(statements)).first->second;
    }

    // The statements of a batch with their parameters: its literals lifted out when its shape
    // allows, otherwise as it is written.
    std::vector<Runnable> plan(std::u16string_view sql) {
        // An empty RawShape has no literals, so with parameterisation off the batch falls through
        // to translation() below.
        tsql::RawShape raw = parameterize_ ? tsql::raw_shape(sql) : tsql::RawShape{};
        std::vector<Runnable> out;
        if (!raw.literals.empty()) {
            if (std::shared_ptr<const Shaped> shaped = shaped_batch(raw)) {
                for (size_t k = 0; k < shaped->statements.size(); ++k) {
                    const tsql::ShapedStatement& s = shaped->statements[k];
                    Runnable r;
                    r.control = shaped->controls[k];
                    r.text = s.text(raw.literals, true);
                    for (const auto& slot : s.slots) {
                        // A slot that is not bound adds no parameter. The others are added in slot
                        // order, which the $n markers in r.text have to follow.
                        if (!slot.bound) continue;
                        const tsql::Literal& literal = raw.literals[slot.literal];
                        // Whole numbers typed as PostgreSQL types their literals; texts untyped, as
                        // text literals are, so each takes the type of its place.
                        Oid type = postgresql::kUnknownOid;
                        // 2147483647 goes as int4, 2147483648 as int8. The type is part of the key
                        // in prepared(), so one text used with both is prepared twice.
                        if (literal.kind == tsql::Literal::Integer)
                            type = literal.integer >= INT32_MIN && literal.integer <= INT32_MAX ? postgresql::kInt4Oid
                                                                                                : postgresql::kInt8Oid;
                        r.parameters.push_back(
                            {type, automation::to_utf8(tsql::ShapedStatement::slot_value(slot, literal))});
                    }
                    out.push_back(std::move(r));
                }
                return out;
            }
        }
        for (const std::u16string& text : translation(sql)) out.push_back({text, {}, control_of(text)});
        return out;
    }

    // Translates a shape once for all batches that differ in their literals alone. A shape the
    // translator declines is stored as null, so it is not tried again. The shared_ptr returned
    // keeps the shape alive even if the map is cleared.
    std::shared_ptr<const Shaped> shaped_batch(const tsql::RawShape& raw) {
        auto it = shapes_.find(raw.key);
        if (it == shapes_.end()) {
            std::shared_ptr<Shaped> shaped;
            if (auto statements = tsql::translate_shape(raw, dialect_)) {
                shaped = std::make_shared<Shaped>();
                for (auto& s : *statements) {
                    // Without slots the first piece is the whole text, so it can be tested. A
                    // statement with slots contains a literal, which no transaction statement
                    // recognised by control_of() does.
                    shaped->controls.push_back(s.slots.empty() ? control_of(s.pieces.front()) : Control::None);
                    shaped->statements.push_back(std::move(s));
                }
            }
            if (shapes_.size() >= kTranslationCacheSize) shapes_.clear();
            it = shapes_.emplace(raw.key, std::move(shaped)).first;
        }
        return it->second;
    }

    // The name of the statement prepared for this text and these parameter types.
    const std::string& prepared(const std::u16string& text, const std::vector<Parameter>& parameters,
                                std::vector<Oid>& types) {
        // The server fixes parameter types when it prepares, so the key holds the text and then
        // each type in order. types is appended to, so the caller must pass it empty.
        std::u16string key = text;
        key += u'\x01';
        for (const Parameter& p : parameters) {
            types.push_back(p.type);
            key += automation::decimal(int64_t(p.type)) + u",";
        }
        if (auto it = prepared_.find(key); it != prepared_.end()) return it->second;
        const std::string name = "t" + std::to_string(++next_name_);
        Result r(PQprepare(conn_, name.c_str(), automation::to_utf8(text).c_str(), static_cast<int>(types.size()),
                           types.data()));
        // Checked before the name is stored, so a text the server refused leaves no entry and is
        // prepared afresh next time.
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) fail(r.get());
        return prepared_.emplace(std::move(key), name).first->second;
    }

    [[noreturn]] void fail(const PGresult* r) {
        // Tells whether the failure took an open transaction with it. note_failure() has to come
        // first, because raise_result_error() does not return.
        const bool ended = PQtransactionStatus(conn_) == PQTRANS_INERROR;
        if (ended) transactions_.note_failure(r);
        postgresql::raise_result_error(conn_, r, ended);
    }

    // Runs one statement; its rows (with their columns) when it returns rows, null otherwise.
    std::unique_ptr<BufferedCursor> run(const std::u16string& text, const std::vector<Parameter>& parameters) {
        std::vector<Oid> types;
        const std::string& name = prepared(text, parameters, types);
        std::vector<const char*> values;
        values.reserve(parameters.size());
        // The pointers reach into parameters, which outlives the call. A null pointer sends SQL
        // NULL, while an empty text stays an empty text.
        for (const Parameter& p : parameters) values.push_back(p.text ? p.text->c_str() : nullptr);
        Result r(
            PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK) return nullptr;
        if (status != PGRES_TUPLES_OK) fail(r.get());
        const int columns = PQnfields(r.get());
        std::vector<std::u16string> names;
        std::vector<Oid> column_types;
        for (int c = 0; c < columns; ++c) {
            names.push_back(automation::from_utf8(PQfname(r.get(), c)));
            Oid type = PQftype(r.get(), c);
            // A computed smallint has no source table and keeps its type. Testing for smallint
            // first spares other columns the lookup, which may have to read the catalogue; that
            // can use the same connection because r is already complete.
            if (type == postgresql::kInt2Oid && PQftable(r.get(), c) != InvalidOid &&
                catalogue().is_tinyint(PQftable(r.get(), c), PQftablecol(r.get(), c)))
                type = postgresql::kTinyintType;
            column_types.push_back(type);
        }
        auto rows = std::make_unique<BufferedCursor>(std::move(names));
        const int count = PQntuples(r.get());
        for (int i = 0; i < count; ++i) {
            std::vector<Variant> row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) row.push_back(postgresql::read_value(r.get(), i, c, column_types[c]));
            rows->add(std::move(row));
        }
        return rows;
    }
};

}  // namespace

// Throws when the connection cannot be made, so the pointer returned is never null.
std::unique_ptr<Session> open_postgresql_session(const std::u16string& connection_string) {
    return std::make_unique<PostgresqlSession>(connection_string);
}

}  // namespace db
