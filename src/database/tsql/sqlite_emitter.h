// SQL Server statements in SQLite's form.
#pragma once

#include "database/tsql/statement_translator.h"

namespace db::tsql {

class SqliteEmitter final : public StatementTranslator {
public:
    using StatementTranslator::StatementTranslator;

private:
    std::u16string_view now_expression() const override {
        return dialect_.native && row_statement_ ? kNowExpression : kBuiltinNowExpression;
    }
    void starting_statement(size_t begin, size_t end) override;
    // The function this library's connections register, or the built-in one elsewhere.
    std::u16string_view identity_call() const override {
        return dialect_.native ? u"scope_identity()" : u"last_insert_rowid()";
    }
    std::u16string string_literal(size_t i, bool datetime_place) const override;
    std::u16string call_text(const Item& c) override;
    std::u16string information_schema_columns() const override;
    bool allows_quick_translation() const override { return true; }

    bool row_statement_ = false;  // the statement being translated reads or writes rows

    std::u16string datediff(const Arguments& args);
    std::u16string convert(const Arguments& args);
};

}  // namespace db::tsql
