// A call of one of the report classes' stored procedures with typed parameters, as the procedures
// declare them: int (adInteger, size 4), text (adVarChar, size 255), bool (adBoolean), and a 32-bit
// return value. A failure names the procedure and its key arguments; reading the first row of a
// call that returned none fails with the provider's no-current-record error, naming the call too.
#pragma once

#include <cstdint>
#include <string>

#include "database/database.h"

namespace reports {

class ProcedureCall {
public:
    ProcedureCall(db::Connection& connection, std::u16string procedure);

    ProcedureCall& returns(std::u16string name);
    ProcedureCall& integer(std::u16string name, int32_t value);
    ProcedureCall& text(std::u16string name, const std::u16string& value);
    ProcedureCall& boolean(std::u16string name, bool value);

    // Runs the procedure; the rows of its last row-returning SELECT.
    db::Recordset run();
    // Runs it and stands on its first row.
    db::Recordset first_row();
    // The return value after run(), as a 16-bit reference.
    int16_t returned_reference();

    // "usp_x (ReportRef 3)": the procedure with its integer arguments.
    std::u16string label() const;

private:
    db::Command command_;
    std::u16string procedure_;
    std::u16string keys_;  // "ReportRef 3, ..."
    std::u16string return_name_;
};

// Column readers with the conversions of the report procedures; each names the column in its error.
int16_t reference_column(const db::Recordset& rows, std::u16string_view column);
int32_t number_column(const db::Recordset& rows, std::u16string_view column);
bool flag_column(const db::Recordset& rows, std::u16string_view column);
// A database null reads as no text.
std::u16string text_column(const db::Recordset& rows, std::u16string_view column);

}  // namespace reports
