// The ODBC back end (unixODBC): SQL passed unchanged, stored procedures through the ODBC call
// escape with a return value. What a driver needs beyond that comes from its driver adapter.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "base/scope_exit.h"
#include "database/backends.h"
#include "database/column_types.h"
#include "database/datetime_text.h"
#include "database/emulated_procedures.h"
#include "database/odbc/driver_adapter.h"
#include "database/provider_error.h"
#include "database/tsql/tokenizer.h"

namespace db {

namespace {

// ODBC takes input text through non-const pointers, hence the cast. It needs a SQLWCHAR of 16
// bits, and the pointer is valid only while s lives and is unchanged.
SQLWCHAR* wide(const std::u16string& s) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(s.c_str()));
}

// The driver's message for the failure, read in the driver's text form (see TextForm).
[[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, const std::u16string& what,
                       odbc::TextForm form = odbc::TextForm::Utf16) {
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Kept as the message when the driver has no diagnostic record to give.
    std::u16string message = what;
    if (form == odbc::TextForm::Utf8) {
        SQLCHAR state[6] = {0};
        SQLCHAR text[2048] = {0};
        // Only the first record is read. The reported length is that of the full message even when
        // it was cut, so it is clamped to the buffer without its terminator: a message of 5000
        // bytes yields 2047.
        if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, 2048, &length)))
            message = automation::from_utf8(std::string_view(
                reinterpret_cast<const char*>(text), static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, 2047))));
    } else {
        SQLWCHAR state[6] = {0};
        SQLWCHAR text[1024] = {0};
        if (SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, text, 1024, &length)))
            message = std::u16string(reinterpret_cast<const char16_t*>(text),
                                     static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, 1023)));
    }
    // A native code of 0 means the driver gave none, so the general failure code takes its place.
    raise_provider(native != 0 ? native : err::UnspecifiedFailure, message, u"ODBC");
}

using odbc::TextForm;

SQLCHAR* narrow(const std::string& s) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

// A statement handle freed at the end of its scope, passing text in the driver's form.
class Statement {
public:
    // On failure there is no statement handle yet, so the diagnostics are read from the
    // connection.
    Statement(SQLHDBC dbc, TextForm form) : form_(form) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_)))
            fail(SQL_HANDLE_DBC, dbc, u"cannot allocate a statement", form);
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h_); }
    // A copy would free the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return h_; }
    bool utf8() const { return form_ == TextForm::Utf8; }
    // SQL_NO_DATA passes because ODBC 3 also returns it for an UPDATE or DELETE that touched no
    // row. Loops that end on it must test for it before calling this.
    void check(SQLRETURN rc, const std::u16string& what) const {
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail(SQL_HANDLE_STMT, h_, what, form_);
    }
    // The temporary UTF-8 string lives to the end of the full expression, so the pointer from
    // narrow() stays valid for the whole call. Storing that pointer first and calling later would
    // leave it dangling.
    SQLRETURN prepare(const std::u16string& sql) const {
        return utf8() ? SQLPrepare(h_, narrow(automation::to_utf8(sql)), SQL_NTS) : SQLPrepareW(h_, wide(sql), SQL_NTS);
    }
    SQLRETURN exec_direct(const std::u16string& sql) const {
        return utf8() ? SQLExecDirect(h_, narrow(automation::to_utf8(sql)), SQL_NTS)
                      : SQLExecDirectW(h_, wide(sql), SQL_NTS);
    }

private:
    SQLHSTMT h_ = SQL_NULL_HSTMT;
    TextForm form_;
};

// A text field in pieces of the buffer's size: UTF-16 units, or the bytes of UTF-8 decoded whole
// at the end (a character may straddle two pieces).
template <class Char, SQLSMALLINT CType>
std::optional<std::basic_string<Char>> read_pieces(const Statement& s, SQLUSMALLINT column) {
    std::basic_string<Char> out;
    Char buffer[2048];
    while (true) {
        SQLLEN indicator = 0;
        // Repeated calls for the same column continue where the last one stopped.
        SQLRETURN rc = SQLGetData(s.get(), column, CType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) break;
        s.check(rc, u"cannot read a field");
        // NULL is nullopt, which keeps it apart from an empty text.
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // One unit of each piece is the terminator, so 2047 of the 2048 carry text.
        const size_t capacity = sizeof buffer / sizeof(Char) - 1;
        const SQLLEN length = indicator / static_cast<SQLLEN>(sizeof(Char));
        // The indicator counts the bytes that were left before this call, not those written. A
        // text of 5000 UTF-16 units reports 10000, 5906 and 1812 bytes, and 2047, 2047 and 906
        // units are appended. SQL_NO_TOTAL means the driver does not know the rest, so the piece
        // is taken as full.
        size_t got = indicator == SQL_NO_TOTAL || length > static_cast<SQLLEN>(capacity) ? capacity
                                                                                         : static_cast<size_t>(length);
        out.append(buffer, got);
        // A cut piece returns SQL_SUCCESS_WITH_INFO; plain SQL_SUCCESS marks the last one.
        if (rc == SQL_SUCCESS) break;
    }
    return out;
}

std::optional<std::u16string> read_text(const Statement& s, SQLUSMALLINT column) {
    if (!s.utf8()) return read_pieces<char16_t, SQL_C_WCHAR>(s, column);
    auto bytes = read_pieces<char, SQL_C_CHAR>(s, column);
    if (!bytes) return std::nullopt;
    return automation::from_utf8(*bytes);
}

// The column's described SQL type chooses the C type to fetch. Each fixed-size case tests the
// indicator after the call, since the driver leaves v untouched for NULL and its initial zero
// would look like a real value.
Variant read_field(const Statement& s, SQLUSMALLINT column, SQLSMALLINT type) {
    SQLLEN indicator = 0;
    switch (type) {
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_TINYINT: {
            // Fetched at 64 bits so that a BIGINT is not cut before whole_number makes the
            // Variant.
            SQLBIGINT v = 0;
            s.check(SQLGetData(s.get(), column, SQL_C_SBIGINT, &v, 0, &indicator), u"cannot read a field");
            return indicator == SQL_NULL_DATA ? Variant::null() : whole_number(v);
        }
        case SQL_SMALLINT: {
            SQLSMALLINT v = 0;
            s.check(SQLGetData(s.get(), column, SQL_C_SSHORT, &v, 0, &indicator), u"cannot read a field");
            return indicator == SQL_NULL_DATA ? Variant::null() : Variant(static_cast<int16_t>(v));
        }
        case SQL_BIT: {
            unsigned char v = 0;
            s.check(SQLGetData(s.get(), column, SQL_C_BIT, &v, 0, &indicator), u"cannot read a field");
            return indicator == SQL_NULL_DATA ? Variant::null() : Variant(v != 0);
        }
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_NUMERIC:
        case SQL_DECIMAL: {
            // NUMERIC and DECIMAL pass through a double as well, so only about 15 significant
            // digits of them are kept.
            double v = 0;
            s.check(SQLGetData(s.get(), column, SQL_C_DOUBLE, &v, 0, &indicator), u"cannot read a field");
            return indicator == SQL_NULL_DATA ? Variant::null() : Variant(v);
        }
        case SQL_TYPE_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TIMESTAMP:
        case SQL_DATE: {
            // Dates are fetched as text and go through the same parser as stored date-times. A
            // text it does not accept is returned as text, not raised as an error.
            auto text = read_text(s, column);
            if (!text) return Variant::null();
            if (auto d = parse_datetime_text(*text)) return Variant(*d);
            return Variant(std::move(*text));
        }
        default: {
            auto text = read_text(s, column);
            return text ? Variant(std::move(*text)) : Variant::null();
        }
    }
}

// Reads the current result set to its end; nullptr when it has no columns.
std::unique_ptr<BufferedCursor> read_result(const Statement& s) {
    SQLSMALLINT count = 0;
    s.check(SQLNumResultCols(s.get(), &count), u"cannot describe the result");
    // An INSERT or a DDL statement has no columns. nullptr tells this apart from a query that
    // found no rows, which gives a cursor with columns but no data.
    if (count <= 0) return nullptr;
    std::vector<std::u16string> names;
    std::vector<SQLSMALLINT> types;
    // ODBC numbers columns from 1, the types vector from 0, hence types[i - 1] below.
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (s.utf8()) {
            SQLCHAR name[512] = {0};
            s.check(SQLDescribeCol(s.get(), i, name, 512, &length, &type, &size, &digits, &nullable),
                    u"cannot describe a column");
            // The driver reports the name's full length even when it did not fit, so it is clamped
            // as in fail().
            names.push_back(automation::from_utf8(std::string_view(
                reinterpret_cast<const char*>(name), static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, 511)))));
        } else {
            SQLWCHAR name[256] = {0};
            s.check(SQLDescribeColW(s.get(), i, name, 256, &length, &type, &size, &digits, &nullable),
                    u"cannot describe a column");
            names.emplace_back(reinterpret_cast<const char16_t*>(name),
                               static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, 255)));
        }
        types.push_back(type);
    }
    auto rows = std::make_unique<BufferedCursor>(std::move(names));
    while (true) {
        SQLRETURN rc = SQLFetch(s.get());
        if (rc == SQL_NO_DATA) break;
        s.check(rc, u"cannot fetch a row");
        // Fields are read from left to right: many drivers allow SQLGetData only in rising column
        // order.
        std::vector<Variant> row;
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i)
            row.push_back(read_field(s, i, types[i - 1]));
        rows->add(std::move(row));
    }
    return rows;
}

// Buffers for bound input values; they must live until the statement has run.
struct Bindings {
    // SQLBindParameter stores addresses that are read at SQLExecute. A deque does not move its
    // elements on emplace_back, so earlier addresses stay good while more values are bound; a
    // vector could reallocate and break them.
    std::deque<std::u16string> texts;
    std::deque<std::string> utf8_texts;
    std::deque<SQLINTEGER> integers;
    std::deque<double> doubles;
    std::deque<unsigned char> bits;
    std::deque<SQLLEN> indicators;

    // The order of the tests matters: NULL first, then the declared Boolean or Integer type, which
    // wins over the value's own type. VarChar as the declared type forces nothing, so the value's
    // own type then decides.
    void bind(const Statement& s, SQLUSMALLINT index, const Variant& v, DataType declared) {
        // Also read at execution, so every parameter needs one of its own. Zero does for the
        // fixed-size types; NULL and text overwrite it.
        SQLLEN& indicator = indicators.emplace_back(0);
        SQLRETURN rc;
        if (v.is_absent()) {
            indicator = SQL_NULL_DATA;
            // Even NULL has to be bound with a type: the declared one for Integer and Boolean,
            // otherwise text in the driver's form.
            const SQLSMALLINT sql_type = declared == DataType::Integer   ? SQL_INTEGER
                                         : declared == DataType::Boolean ? SQL_BIT
                                         : s.utf8()                      ? SQL_VARCHAR
                                                                         : SQL_WVARCHAR;
            const SQLSMALLINT c_type = declared == DataType::Integer   ? SQL_C_SLONG
                                       : declared == DataType::Boolean ? SQL_C_BIT
                                       : s.utf8()                      ? SQL_C_CHAR
                                                                       : SQL_C_WCHAR;
            rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, c_type, sql_type, 255, 0, nullptr, 0, &indicator);
        } else if (declared == DataType::Boolean || v.type() == automation::VarType::Boolean) {
            // Tested before the integers, so a Long 5 for a parameter declared Boolean is sent as
            // 1.
            unsigned char& b = bits.emplace_back(automation::CBool(v) ? 1 : 0);
            rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &b, 0, &indicator);
        } else if (declared == DataType::Integer || v.type() == automation::VarType::Integer ||
                   v.type() == automation::VarType::Long || v.type() == automation::VarType::Byte) {
            // The value is converted here, so a text "42" for a parameter declared Integer goes
            // out as the number 42.
            SQLINTEGER& n = integers.emplace_back(automation::CLng(v));
            rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &n, 0, &indicator);
        } else if (v.type() == automation::VarType::Double) {
            double& d = doubles.emplace_back(v.as_double());
            rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &d, 0, &indicator);
        } else {
            // A date is sent as text in the stored form, so that it compares with stored values
            // character by character.
            std::u16string text =
                v.type() == automation::VarType::Date ? format_stored_datetime(v.as_date()) : automation::CStr(v);
            if (s.utf8()) {
                std::string& bytes = utf8_texts.emplace_back(automation::to_utf8(text));
                // The explicit byte length means the driver does not look for a terminator. "€"
                // has the length 3 here, and the declared size is 255 because max() also keeps an
                // empty text from declaring size 0.
                indicator = static_cast<SQLLEN>(bytes.size());
                rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                      std::max<SQLULEN>(255, bytes.size()), 0, bytes.data(), indicator, &indicator);
            } else {
                std::u16string& units = texts.emplace_back(std::move(text));
                // The indicator counts bytes but the column size counts units: 300 units give an
                // indicator of 600 and a size of 300.
                indicator = static_cast<SQLLEN>(units.size() * 2);
                rc = SQLBindParameter(s.get(), index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                      std::max<SQLULEN>(255, units.size()), 0, units.data(), indicator, &indicator);
            }
        }
        s.check(rc, u"cannot bind a parameter");
    }
};

// One ODBC connection, seen by callers as a Session and by the procedure emulation and the driver
// adapter as a StatementRunner. Results are read whole into a BufferedCursor and the statement
// handle is freed before a method returns, so a cursor outlives its statement. The transaction
// state is shared: Begin, ExecuteScript and emulated procedures all work on in_transaction_ and
// nested_.
class OdbcSession final : public Session, public StatementRunner {
public:
    explicit OdbcSession(const std::u16string& connection_string) : driver_(odbc::adapter_for(connection_string)) {
        // A constructor that raises runs no destructor: what it opened so far is let go here.
        base::ScopeExit release_on_failure([this] { release(); });
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
            raise_provider(err::UnspecifiedFailure, u"cannot start ODBC", u"ODBC");
        // ODBC requires the version to be set on the environment before a connection handle is
        // allocated from it.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_)))
            fail(SQL_HANDLE_ENV, env_, u"cannot start ODBC");
        driver_->before_connect();
        SQLSMALLINT out_length = 0;
        SQLRETURN rc;
        if (driver_->text_form() == TextForm::Utf8) {
            SQLCHAR out[2048];
            rc = SQLDriverConnect(dbc_, nullptr, narrow(automation::to_utf8(connection_string)), SQL_NTS, out, 2048,
                                  &out_length, SQL_DRIVER_NOPROMPT);
        } else {
            SQLWCHAR out[1024];
            // SQL_DRIVER_NOPROMPT makes an incomplete connection string an error instead of
            // opening a dialog.
            rc = SQLDriverConnectW(dbc_, nullptr, wide(connection_string), SQL_NTS, out, 1024, &out_length,
                                   SQL_DRIVER_NOPROMPT);
        }
        // The message is the driver manager's or driver's, which never repeats the password.
        if (!SQL_SUCCEEDED(rc)) fail(SQL_HANDLE_DBC, dbc_, u"cannot connect through ODBC", driver_->text_form());
        // Set before the set-up statements run, so that a failure in one of them also disconnects.
        connected_ = true;
        dialect_.native = false;
        // The lambda keeps this, so the session must stay at its address for life;
        // open_odbc_session creates it on the heap.
        dialect_.column_type = [this](std::u16string_view table, std::u16string_view column) {
            return driver_->column_type(*this, table, column);
        };
        for (const auto& statement : driver_->setup_statements()) direct(statement);
        release_on_failure.dismiss();
    }
    ~OdbcSession() override { release(); }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql) override {
        std::unique_ptr<BufferedCursor> result;
        // All statements run even after a result has been kept: later ones may change data, and
        // their errors must be raised.
        for (const auto& statement : driver_->batch_statements(sql, *this)) {
            auto rows = direct(statement);
            if (rows && !result) result = std::move(rows);
        }
        if (!result) return std::make_unique<BufferedCursor>();
        return result;
    }

    std::unique_ptr<Cursor> Execute(std::u16string_view sql, std::span<const Variant> values) override {
        std::vector<std::u16string> statements = driver_->batch_statements(sql, *this);
        // The values belong to "?" markers counted within one statement, so a batch that becomes
        // several cannot say which statement a value is for.
        if (statements.size() != 1)
            raise_provider(err::ErrorsInCommand, u"A statement with bound values must be a single statement", u"ODBC");
        const std::u16string& statement = statements.front();
        Statement s(dbc_, driver_->text_form());
        s.check(s.prepare(statement), u"cannot prepare the statement");
        // Must live past SQLExecute, which is when the driver reads the bound values.
        Bindings bindings;
        for (size_t i = 0; i < values.size(); ++i)
            bindings.bind(s, static_cast<SQLUSMALLINT>(i + 1), values[i], DataType::VarChar);
        s.check(SQLExecute(s.get()), u"the statement failed");
        std::unique_ptr<BufferedCursor> first = all_results(s);
        if (!first) return std::make_unique<BufferedCursor>();
        return first;
    }

    ProcedureResult Call(std::u16string_view procedure, const std::vector<Argument>& arguments) override {
        if (driver_->emulates_procedures()) return call_emulated_procedure(*this, procedure, arguments);
        std::u16string call = u"{? = call " + std::u16string(procedure) + u"(";
        // Two arguments give "{? = call name(?, ?)}". The first marker is the return value, so the
        // arguments are bound from index 2.
        for (size_t i = 0; i < arguments.size(); ++i) call += i ? u", ?" : u"?";
        call += u")}";
        Statement s(dbc_, driver_->text_form());
        s.check(s.prepare(call), u"cannot prepare the procedure call");
        SQLINTEGER return_value = 0;
        SQLLEN return_indicator = 0;
        s.check(SQLBindParameter(s.get(), 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &return_value, 0,
                                 &return_indicator),
                u"cannot bind the return value");
        Bindings bindings;
        for (size_t i = 0; i < arguments.size(); ++i)
            bindings.bind(s, static_cast<SQLUSMALLINT>(i + 2), arguments[i].value, arguments[i].type);
        s.check(SQLExecute(s.get()), u"the procedure failed");
        ProcedureResult result;
        // The return value arrives after every result has been read.
        do {
            auto rows = read_result(s);
            // The first result with columns is kept; the others are read and dropped.
            if (rows && !result.rows) result.rows = std::move(rows);
        } while (more_results(s));
        result.return_value = return_indicator == SQL_NULL_DATA ? Variant::null() : Variant(int32_t{return_value});
        return result;
    }

    void ExecuteScript(std::u16string_view script) override {
        // Outside a transaction the script gets one of its own, so it takes effect whole or not at
        // all. Inside an open one it only counts a level, and undoing a failed script is left to
        // the owner's Rollback.
        begin_savepoint();
        base::ScopeExit undo([this] { rollback_to_savepoint(); });
        for (const auto& statement : driver_->script_statements(script)) direct(statement);
        release_savepoint();
        undo.dismiss();
    }

    void Begin() override {
        // Explicit transactions do not nest: a second Begin would let the inner Commit end the
        // outer work.
        if (in_transaction_)
            raise_provider(err::ErrorsInCommand, u"A transaction is already open on this connection", u"ODBC");
        begin_transaction();
    }
    void Commit() override {
        // Ends the whole transaction whatever levels are counted; a leftover count would make a
        // later release_savepoint skip its commit. Without an open transaction the call does
        // nothing.
        nested_ = 0;
        end_transaction(SQL_COMMIT);
    }
    void Rollback() override {
        nested_ = 0;
        end_transaction(SQL_ROLLBACK);
    }

    void Reset() override {
        nested_ = 0;
        // The transaction known to this class goes first, which puts autocommit back on before the
        // adapter's statement deals with one begun in SQL text.
        if (in_transaction_) end_transaction(SQL_ROLLBACK);
        // A transaction begun in SQL text is unknown to the driver's autocommit state.
        const odbc::DriverAdapter::Reset reset = driver_->reset();
        try {
            direct(reset.statement);
        } catch (const automation::Error&) {
            // Only errors of the automation::Error type are considered here; they are dropped when
            // the adapter says that having no open transaction is a normal failure.
            if (!reset.ignore_failure) throw;
        }
    }

    std::unique_ptr<BufferedCursor> run(const std::u16string& statement,
                                        const std::vector<NamedValue>& values) override {
        // The driver binds "?" markers by position: each @Name becomes one, in order.
        std::u16string sql;
        // Points into values and at the static null, both of which outlive this call. "a = @X OR b
        // = @x" becomes "a = ? OR b = ?" with the same value listed twice.
        std::vector<const Variant*> order;
        static const Variant null = Variant::null();
        for (const auto& t : tsql::tokenize(statement)) {
            // Words with "@@", such as @@ROWCOUNT, are system variables and stay as they are, as
            // does a lone "@".
            if (t.kind == tsql::TokenKind::Word && t.text.size() > 1 && t.text[0] == u'@' && t.text[1] != u'@') {
                const Variant* value = &null;
                // There is no break, so the last of several equal names wins. A name without a
                // match keeps pointing at null.
                for (const auto& v : values)
                    if (automation::equals_ignore_case(v.name, t.text)) value = &v.value;
                order.push_back(value);
                sql += u"?";
            } else {
                sql += t.text;
            }
        }
        Statement s(dbc_, driver_->text_form());
        s.check(s.prepare(sql), u"cannot prepare a statement");
        Bindings bindings;
        for (size_t i = 0; i < order.size(); ++i)
            bindings.bind(s, static_cast<SQLUSMALLINT>(i + 1), *order[i], DataType::VarChar);
        s.check(SQLExecute(s.get()), u"a statement failed");
        auto rows = read_result(s);
        // Later results are not kept, but stepping through them brings out errors that the driver
        // reports only there.
        while (more_results(s)) {
        }
        return rows ? std::move(rows) : std::make_unique<BufferedCursor>();
    }
    // A procedure called inside an open transaction runs in it: the transaction's owner ends it,
    // and a failing procedure's error dooms it.
    void begin_savepoint() override {
        // With no transaction open, nested_ stays 0 and the matching release commits. A procedure
        // started inside that one raises it to 1 and its release lowers it to 0, so only the
        // outermost release reaches end_transaction.
        if (in_transaction_)
            ++nested_;
        else
            begin_transaction();
    }
    void release_savepoint() override {
        if (nested_ > 0)
            --nested_;
        else
            end_transaction(SQL_COMMIT);
    }
    void rollback_to_savepoint() override {
        // An inner level undoes nothing by itself. The error has to travel on to the owner of the
        // transaction, whose rollback removes this level's changes with the rest.
        if (nested_ > 0)
            --nested_;
        else
            end_transaction(SQL_ROLLBACK);
    }
    const tsql::Dialect& dialect() override { return dialect_; }

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    // SQLDisconnect is valid only on a connected handle, and a constructor that failed early may
    // hold an unconnected one.
    bool connected_ = false;
    std::unique_ptr<odbc::DriverAdapter> driver_;
    // True while autocommit is switched off by begin_transaction. A transaction begun in SQL text
    // does not show here.
    bool in_transaction_ = false;
    int nested_ = 0;  // procedure calls running inside the open transaction
    tsql::Dialect dialect_;

    void release() {
        // ODBC demands this order: disconnect, free the connection, free its environment. The
        // handles are nulled afterwards, so a second call does nothing.
        if (connected_) SQLDisconnect(dbc_);
        if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
        connected_ = false;
        dbc_ = SQL_NULL_HDBC;
        env_ = SQL_NULL_HENV;
    }

    void begin_transaction() {
        // ODBC has no call to begin a transaction: with autocommit off, the next statement starts
        // one. The flag is set only once the switch has worked.
        if (!SQL_SUCCEEDED(
                SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
            fail(SQL_HANDLE_DBC, dbc_, u"cannot begin a transaction", driver_->text_form());
        in_transaction_ = true;
    }

    void end_transaction(SQLSMALLINT how) {
        if (!in_transaction_) return;
        // Cleared before the calls that can fail, so a rollback that follows a failed commit
        // returns at once instead of ending the transaction twice.
        in_transaction_ = false;
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
        // Autocommit is switched on again before rc is tested, so a failed end of the transaction
        // gets this step too.
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!SQL_SUCCEEDED(rc)) fail(SQL_HANDLE_DBC, dbc_, u"cannot end the transaction", driver_->text_form());
    }

    static bool more_results(const Statement& s) {
        // Drops what is left of the current result and moves to the next. In a batch, the error of
        // a later statement appears only here, which is why callers go on until false.
        SQLRETURN rc = SQLMoreResults(s.get());
        if (rc == SQL_NO_DATA) return false;
        s.check(rc, u"a statement of the batch failed");
        return true;
    }

    // Runs SQL as it is; the rows of its first result that has columns (all results are read).
    std::unique_ptr<BufferedCursor> direct(const std::u16string& sql) {
        Statement s(dbc_, driver_->text_form());
        s.check(s.exec_direct(sql), u"the statement failed");
        return all_results(s);
    }

    // Reads every result of a statement that has run; the rows of the first that has any.
    static std::unique_ptr<BufferedCursor> all_results(const Statement& s) {
        std::unique_ptr<BufferedCursor> first;
        // The first result is already current after execution, so it is read before more_results
        // moves on; testing first would skip it.
        do {
            auto rows = read_result(s);
            if (rows && !first) first = std::move(rows);
        } while (more_results(s));
        return first;
    }
};

}  // namespace

// The constructor connects and runs the set-up statements, so a bad connection string raises here
// and not at the first query.
std::unique_ptr<Session> open_odbc_session(const std::u16string& connection_string) {
    return std::make_unique<OdbcSession>(connection_string);
}

}  // namespace db
