// SQL Server statements in PostgreSQL's form.
#pragma once

#include <optional>

#include "database/tsql/statement_translator.h"

namespace db::tsql {

class PostgresqlEmitter final : public StatementTranslator {
public:
    using StatementTranslator::StatementTranslator;

private:
    size_t markers_ = 0;  // "?" markers of the statement so far, written $1, $2, ...

    std::unordered_set<size_t> bit_literals_;  // number literals in a bit (boolean) column's place

    void starting_statement(size_t begin, size_t end) override;
    std::u16string_view now_expression() const override;
    std::u16string_view identity_call() const override { return u"lastval()"; }
    std::u16string string_literal(size_t i, bool datetime_place) const override;
    std::u16string call_text(const Item& c) override;
    std::u16string information_schema_columns() const override;
    std::optional<std::u16string> plain_token(size_t i, bool alias) override;
    std::u16string like_operator(size_t) const override { return u"ILIKE"; }
    std::u16string_view after_like_operand() const override;

    std::u16string datediff(const Arguments& args);
    std::u16string dateadd(const Arguments& args);
    std::u16string convert(const Arguments& args);
    std::u16string cast(const Item& c, const Arguments& args);
    // Whether the call whose name is at this token stands where a type does (after a column name or AS).
    bool is_type_place(size_t name) const;
    // A date-time argument as a timestamp.
    std::u16string timestamp_argument(const std::pair<size_t, size_t>& arg);
};

// " RETURNING key AS \"alias\"" for an INSERT statement followed by SELECT SCOPE_IDENTITY() [AS
// alias] (or @@IDENTITY), when the dialect knows the table's identity column; nullopt otherwise.
std::optional<std::u16string> insert_returning(const std::vector<Token>& tokens, std::pair<size_t, size_t> insert,
                                               std::pair<size_t, size_t> select, const Dialect& dialect);

// A SQL Server type name (lower case, without its length) as PostgreSQL writes it; empty when it
// has no translation.
std::u16string postgresql_type(std::u16string_view sql_server_type);

}  // namespace db::tsql
