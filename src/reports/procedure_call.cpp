/*
 * Builds a stored procedure call one parameter at a time, runs it and reads its results through
 * checked conversions. The parameter methods append to the same command and return the object, so
 * calls chain in the order they are written. returns() has to come before run(), and
 * returned_reference() after it, because the return value is read back from the command's own
 * parameter. Integer arguments also gather in keys_, from which label() names the call when run()
 * fails.
 */
#include "reports/procedure_call.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "reports/references.h"

namespace reports {

using automation::Variant;

using automation::with_context;

// command_ is declared before procedure_, so it receives the name before the move empties it;
// swapping the two members would break this.
ProcedureCall::ProcedureCall(db::Connection& connection, std::u16string procedure)
    : command_(connection, procedure), procedure_(std::move(procedure)) {}

ProcedureCall& ProcedureCall::returns(std::u16string name) {
    command_.Append(db::Command::CreateParameter(name, db::DataType::Integer, db::Direction::ReturnValue, 4));
    return_name_ = std::move(name);
    return *this;
}

ProcedureCall& ProcedureCall::integer(std::u16string name, int32_t value) {
    // Built before name is moved away below. Two calls give "ReportRef 3, PageReportRef 2"; text
    // and boolean arguments stay out of the label.
    keys_ += (keys_.empty() ? u"" : u", ") + name + u" " + automation::decimal(value);
    command_.Append(
        db::Command::CreateParameter(std::move(name), db::DataType::Integer, db::Direction::Input, 4, Variant(value)));
    return *this;
}

ProcedureCall& ProcedureCall::text(std::u16string name, const std::u16string& value) {
    command_.Append(db::Command::CreateParameter(std::move(name), db::DataType::VarChar, db::Direction::Input, 255,
                                                 Variant(value)));
    return *this;
}

ProcedureCall& ProcedureCall::boolean(std::u16string name, bool value) {
    command_.Append(
        db::Command::CreateParameter(std::move(name), db::DataType::Boolean, db::Direction::Input, 0, Variant(value)));
    return *this;
}

db::Recordset ProcedureCall::run() {
    return with_context(label(), [&] { return command_.Execute(); });
}

db::Recordset ProcedureCall::first_row() {
    db::Recordset rows = run();
    if (rows.EOF()) with_context(label(), [&] { return rows.Field(0); });  // the provider's no-current-record error
    return rows;
}

// A return value of 40000 does not fit 16 bits and fails with Overflow under a name such as
// "usp_insertNewPageInstance ReturnID".
int16_t ProcedureCall::returned_reference() {
    return reference16(command_.Item(return_name_).value, procedure_ + u" " + return_name_);
}

std::u16string ProcedureCall::label() const {
    return keys_.empty() ? procedure_ : procedure_ + u" (" + keys_ + u")";
}

int16_t reference_column(const db::Recordset& rows, std::u16string_view column) {
    return reference16(rows.Field(column), column);
}

int32_t number_column(const db::Recordset& rows, std::u16string_view column) {
    return with_context(std::u16string(column), [&] { return automation::CLng(rows.Field(column)); });
}

bool flag_column(const db::Recordset& rows, std::u16string_view column) {
    return with_context(std::u16string(column), [&] { return automation::CBool(rows.Field(column)); });
}

std::u16string text_column(const db::Recordset& rows, std::u16string_view column) {
    return automation::text_or_empty(rows.Field(column));
}

}  // namespace reports
