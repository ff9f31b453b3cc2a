#include "database/postgresql/postgresql_errors.h"

#include <cstring>

#include "automation/strings.h"
#include "database/provider_error.h"

namespace db::postgresql {

namespace {

struct StateNumber {
    const char* state;
    int32_t number;
};

// SQLSTATEs the components can meet, with SQL Server's numbers for the same failure.
constexpr StateNumber kNumbers[] = {
    {"23505", 2627},                  // unique violation
    {"23503", 547},                   // foreign key violation
    {"23502", 515},                   // NULL into a NOT NULL column
    {"23514", 547},                   // check constraint
    {"22001", 8152},                  // text too long for its column
    {"22003", 8115},                  // numeric value out of range
    {"22007", 241},                   // invalid date-time text
    {"22008", 242},                   // date-time out of range
    {"22012", 8134},                  // division by zero
    {"22P02", 245},                   // text not convertible to the type
    {"42P01", 208},                   // no such table
    {"42703", 207},                   // no such column
    {"42601", 102},                   // syntax error
    {"42883", 2812},                  // no such function (stored procedure)
    {"42804", 206},                   // type clash
    {"40001", kTransactionConflict},  // serialisation failure
    {"40P01", kTransactionConflict},  // deadlock
    {"25P02", 3902},                  // statement in a transaction already ended by a failure
};

}  // namespace

int32_t error_number(const char* sqlstate) {
    if (sqlstate) {
        for (const auto& s : kNumbers)
            if (std::strcmp(s.state, sqlstate) == 0) return s.number;
        if (std::strncmp(sqlstate, "08", 2) == 0) return kConnectionFailure;
    }
    return err::ErrorsInCommand;
}

void raise_result_error(PGconn* connection, const PGresult* result, bool in_transaction) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::u16string message = automation::from_utf8(primary ? primary : PQerrorMessage(connection));
    while (!message.empty() && (message.back() == u'\n' || message.back() == u' ')) message.pop_back();
    if (const char* detail = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL) : nullptr)
        message += u" (" + automation::from_utf8(detail) + u")";
    // The schema's width checks are named "table.column type(width)": reported in the words the
    // SQLite paths use for them, naming the column and its width.
    const char* constraint = result ? PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    if (state && std::strcmp(state, "23514") == 0 && constraint && std::strstr(constraint, "char("))
        raise_provider(error_number(state), u"CHECK constraint failed: " + automation::from_utf8(constraint),
                       u"PostgreSQL");
    if (state && std::strcmp(state, "25P02") == 0)
        message = u"The transaction was ended by an earlier failed statement; nothing more runs in it";
    else if (in_transaction)
        message += u"; PostgreSQL has ended the transaction, which will be rolled back";
    raise_provider(error_number(state), message, u"PostgreSQL");
}

}  // namespace db::postgresql
