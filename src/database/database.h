// The database contract the components use: open a connection with a connection string, run SQL
// text or a stored procedure with typed parameters, read a forward-only result, close.
// "Provider=SQLite;Data Source=PATH" opens the embedded engine; any other string goes to ODBC.
// Failures are automation::Error with the provider's number and message (never the connection
// string). Values come back as Variants: integers as Long (smallint as Integer, bit as Boolean),
// reals as Double, date-times as Date, texts as String, nulls as Null.
#pragma once

// Recordset::EOF is the contract's name for the end-of-rows test; the C library's EOF macro would
// turn every use into "-1()". <cstdio> is included first so its include guard keeps the macro away
// for the rest of any file that uses the contract (std::char_traits<char>::eof() is the constant).
#include <cstdio>
#undef EOF

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace db {

using automation::Variant;

// Where a recordset's rows are kept. Client-side reads every row at once so RecordCount is known.
enum class CursorLocation { Server = 2, Client = 3 };

class Recordset;

enum class DataType { Integer = 3, Boolean = 11, VarChar = 200 };
enum class Direction { Input = 1, ReturnValue = 4 };

// A back end's open result; implemented by each back end.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Moves to the next row; false at the end.
    virtual bool Fetch(std::vector<Variant>& row) = 0;
    virtual const std::vector<std::u16string>& Columns() const = 0;
};

// A back end's open connection; implemented by each back end.
class Session {
public:
    virtual ~Session() = default;
    // Runs a batch of SQL Server-dialect SQL; the cursor gives the rows of the first statement that
    // returns a result (a query, also one that finds no rows: its columns are kept), an empty
    // cursor without columns when none does.
    virtual std::unique_ptr<Cursor> Execute(std::u16string_view sql) = 0;
    // Runs one statement whose "?" markers take the values in order, bound as typed values (a Long
    // as a whole number, a String as text), so that no value becomes query text.
    virtual std::unique_ptr<Cursor> Execute(std::u16string_view sql, std::span<const Variant> values) = 0;
    struct ProcedureResult {
        std::unique_ptr<Cursor> rows;
        Variant return_value;
    };
    struct Argument {
        std::u16string name;  // as appended; procedures bind their inputs by position, as ADO does
        DataType type = DataType::VarChar;
        int32_t size = 0;
        Variant value;
    };
    // Runs a stored procedure with its input arguments in call order.
    virtual ProcedureResult Call(std::u16string_view procedure, const std::vector<Argument>& arguments) = 0;
    // Runs a script in the back end's own dialect, untranslated (database set-up).
    virtual void ExecuteScript(std::u16string_view script) = 0;
    // A transaction that will write: on SQLite it begins immediate, after this process's earlier
    // writers of the file have ended theirs.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    // Does nothing when no transaction is open.
    virtual void Rollback() = 0;
    // Begin for a transaction run again after it lost to a concurrent one: on PostgreSQL it runs
    // alone among the units of work of the database, so that it cannot lose again. Back ends
    // without such conflicts begin as usual.
    virtual void BeginAfterConflict() { Begin(); }
    // Whether the open transaction, or the last one, lost to a concurrent one (a serialisation
    // failure or a deadlock), whatever error the caller made of it; only a back end with such
    // conflicts says yes.
    virtual bool TransactionConflicted() const { return false; }
    // Rolls back anything left open; the session may then be handed out again.
    virtual void Reset() = 0;
};

class Recordset {
public:
    // connection_open, when given, is the opening connection's flag: once it is closed, so is this.
    Recordset(std::unique_ptr<Cursor> cursor, CursorLocation location,
              std::shared_ptr<const bool> connection_open = nullptr);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool EOF() const { return eof_; }
    void MoveNext();
    int32_t FieldCount() const;
    // 0-based; error 3265 (item not found) out of range.
    const Variant& Field(int32_t index) const;
    // Case-insensitive; error 3265 when no column has the name.
    const Variant& Field(std::u16string_view name) const;
    const std::u16string& FieldName(int32_t index) const;
    // The number of rows for a client-side recordset; -1 for a server-side one.
    int32_t RecordCount() const;
    void Close();

private:
    void fetch();
    void check_open() const;
    std::unique_ptr<Cursor> cursor_;
    std::shared_ptr<const bool> connection_open_;
    CursorLocation location_;
    std::vector<Variant> row_;
    std::vector<std::vector<Variant>> buffered_;  // client-side rows after the current one
    size_t next_buffered_ = 0;
    int32_t record_count_ = -1;
    bool eof_ = true;
};

class Connection {
public:
    // Opens (or takes from this thread's idle pool) a connection. While a connection of this thread
    // is shared as its unit of work on the same connection string (ShareWithThread), the one opened
    // joins it instead: it runs in that transaction, and closing it leaves the transaction open.
    // An empty string fails with a clear error.
    static Connection Open(const std::u16string& connection_string);
    // Closes this thread's idle connections (all, or those of one connection string).
    static void CloseIdle(const std::u16string& connection_string = {});
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();  // closes

    // Runs SQL text; statements without rows simply run and give an empty recordset.
    Recordset Execute(std::u16string_view sql, CursorLocation location = CursorLocation::Server);
    // One statement with "?" markers and their values in order (see Session::Execute).
    Recordset Execute(std::u16string_view sql, std::span<const Variant> values,
                      CursorLocation location = CursorLocation::Server);
    // A transaction that will write. On a joined connection these only count levels: the
    // connection that owns the transaction ends it, and a level rolled back dooms it.
    // after_conflict: the transaction runs again after losing to a concurrent one
    // (Session::BeginAfterConflict).
    void BeginTrans(bool after_conflict = false);
    void CommitTrans();
    void RollbackTrans();
    // Makes Open of this connection string on this thread join this connection until it closes.
    void ShareWithThread();

    // True on a connection that joined another's transaction.
    bool IsJoined() const { return !owned_ && session_ != nullptr; }
    // Whether a statement failed, or a joined level rolled back, since the transaction began (the
    // unit of work then rolls back instead of committing).
    bool TransactionFailed() const;
    void MarkTransactionFailed();
    // Whether the transaction lost to a concurrent one (Session::TransactionConflicted), after which
    // it may be run again as a whole.
    bool TransactionConflicted() const;
    // Rolls back anything left open and returns the connection to its thread's pool; a joined
    // connection only lets go of the shared one.
    void Close();
    bool IsOpen() const;
    Session& session();

    // What a connection and those that joined it share.
    struct Link {
        bool open = true;
        bool in_transaction = false;
        bool failed = false;
    };

    // This thread's idle sessions of one connection string (defined in connection.cpp).
    struct Pool;

private:
    Connection(std::shared_ptr<Pool> pool, std::unique_ptr<Session> session);
    Connection(std::shared_ptr<Pool> pool, Session* shared, std::shared_ptr<Link> link);
    friend class Command;
    template <class Run>
    auto noting_failure(Run&& run);
    std::shared_ptr<Pool> pool_;  // where the session goes back; its key is the connection string
    std::shared_ptr<bool> open_;  // this object's, for its recordsets
    std::unique_ptr<Session> owned_;
    Session* session_ = nullptr;
    std::shared_ptr<Link> link_;
    int joined_levels_ = 0;  // BeginTrans levels a joined connection has open
};

struct Parameter {
    std::u16string name;
    DataType type = DataType::VarChar;
    Direction direction = Direction::Input;
    int32_t size = 0;
    Variant value;
};

// A stored procedure call with typed parameters; the return-value parameter, when appended, is
// filled by Execute.
class Command {
public:
    Command(Connection& connection, std::u16string procedure);
    static Parameter CreateParameter(std::u16string name, DataType type, Direction direction, int32_t size,
                                     Variant value = Variant());
    void Append(Parameter parameter);
    // Error 3265 for a name not appended.
    Parameter& Item(std::u16string_view name);
    // Runs the procedure; the recordset holds the rows of its last row-returning SELECT.
    Recordset Execute();

private:
    Connection* connection_;
    std::u16string procedure_;
    std::vector<Parameter> parameters_;
};

// The statements this thread has run through the contract (SQL texts and procedure calls); for
// benchmarks and tests that count a method's round trips.
uint64_t statements_run();

}  // namespace db
