/*
 * Runs a procedure kept as a table row: it fetches the definition, pairs the parameter names with
 * the caller's arguments by position, translates the body and runs its statements inside one
 * savepoint of the runner. Each statement is given the full set of named values.
 */
#include "database/emulated_procedures.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "base/scope_exit.h"
#include "database/provider_error.h"

namespace db {

namespace {

std::vector<std::u16string> parameter_names(const std::u16string& list) {
    std::vector<std::u16string> names;
    // The "@" is optional in the stored list and empty pieces are dropped: "A, @B," gives "@A" and
    // "@B".
    for (const std::u16string& piece : automation::Split(list, u',')) {
        std::u16string name = automation::Trim(piece);
        if (!name.empty()) names.push_back(name.front() == u'@' ? name : u"@" + name);
    }
    return names;
}

}  // namespace

Session::ProcedureResult call_emulated_procedure(StatementRunner& runner, std::u16string_view procedure,
                                                 const std::vector<Session::Argument>& arguments) {
    auto found = runner.run(u"SELECT parameters, body FROM sys_procedure WHERE name = @name",
                            {{u"@name", Variant(std::u16string(procedure))}});
    std::vector<Variant> definition;
    if (!found->Fetch(definition))
        raise_provider(err::ErrorsInCommand, u"Could not find stored procedure '" + std::u16string(procedure) + u"'",
                       u"SQLite");
    const std::vector<std::u16string> names = parameter_names(automation::text_or_empty(definition[0]));
    if (arguments.size() > names.size())
        raise_provider(err::ErrorsInCommand,
                       u"Procedure or function " + std::u16string(procedure) + u" has too many arguments specified",
                       u"SQLite");
    std::vector<NamedValue> values;
    // Trailing parameters without an argument become NULL: three names and one argument give that
    // value, NULL, NULL. The argument's declared type is not passed on.
    for (size_t i = 0; i < names.size(); ++i)
        values.push_back({names[i], i < arguments.size() ? arguments[i].value : Variant::null()});

    // Translated before the savepoint begins, so a body that cannot be translated leaves no level
    // open.
    const std::vector<std::u16string> statements =
        tsql::translate_batch(automation::text_or_empty(definition[1]), runner.dialect());
    Session::ProcedureResult result;
    result.return_value = Variant(int32_t{0});
    runner.begin_savepoint();
    // Stays armed until release_savepoint has returned, so a failure of the release itself also
    // leads to the rollback.
    base::ScopeExit undo([&runner] { runner.rollback_to_savepoint(); });
    for (const auto& statement : statements) {
        auto rows = runner.run(statement, values);
        if (rows->Columns().empty()) continue;
        // The return value is recognised by its single column's name, wherever it stands in the
        // body; a later one replaces an earlier one, and a result without a row gives NULL.
        if (rows->Columns().size() == 1 && automation::equals_ignore_case(rows->Columns()[0], u"RETURN_VALUE")) {
            std::vector<Variant> row;
            result.return_value = rows->Fetch(row) ? row[0] : Variant::null();
            continue;
        }
        result.rows = std::move(rows);
    }
    runner.release_savepoint();
    undo.dismiss();
    // The caller gets a cursor even when no statement returned rows.
    if (!result.rows) result.rows = std::make_unique<BufferedCursor>();
    return result;
}

}  // namespace db
