// Stored procedures for SQLite databases, which have none: rows of the table sys_procedure hold
// each procedure's parameter list ("@A, @B" in call order) and a body of statements separated by
// ";", in the dialect the translation accepts, using the @Name parameters. The body runs in one
// transaction; the rows are those of the last row-returning statement other than the final
// "SELECT expr AS RETURN_VALUE", which gives the return value (0 without one).
#pragma once

#include <string>
#include <vector>

#include "database/buffered_cursor.h"
#include "database/database.h"
#include "database/tsql/translator.h"

namespace db {

// A value for each @Name of a statement, matched without regard to case.
struct NamedValue {
    std::u16string name;  // with its "@"
    Variant value;
};

// What the emulation needs from a back end that reaches a SQLite database.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    // Runs one SQLite statement with its @Name parameters bound (unknown names bind NULL) and
    // reads all its rows; an empty cursor when it returns none.
    virtual std::unique_ptr<BufferedCursor> run(const std::u16string& statement,
                                                const std::vector<NamedValue>& values) = 0;
    // A procedure's body runs between these: in a transaction of its own when none is open on the
    // connection, otherwise in a savepoint of the open one, released into it or rolled back to (a
    // back end without savepoints counts the level, and the failure dooms the whole transaction).
    virtual void begin_savepoint() = 0;
    virtual void release_savepoint() = 0;
    virtual void rollback_to_savepoint() = 0;
    virtual const tsql::Dialect& dialect() = 0;
};

Session::ProcedureResult call_emulated_procedure(StatementRunner& runner, std::u16string_view procedure,
                                                 const std::vector<Session::Argument>& arguments);

}  // namespace db
