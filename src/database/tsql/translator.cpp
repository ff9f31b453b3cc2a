/*
 * Translates a batch in one pass over a shared token list: the text is tokenized once, split into
 * statement ranges, and one emitter chosen by the target renders them in order. The output can
 * hold fewer entries than the batch has statements.
 */
#include "database/tsql/translator.h"

#include "database/tsql/postgresql_emitter.h"
#include "database/tsql/sqlite_emitter.h"
#include "database/tsql/statement_split.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

std::unique_ptr<StatementTranslator> StatementTranslator::for_target(const std::vector<Token>& tokens,
                                                                     const Dialect& dialect) {
    // Any target other than PostgreSQL gets the SQLite emitter.
    if (dialect.target == Target::Postgresql) return std::make_unique<PostgresqlEmitter>(tokens, dialect);
    return std::make_unique<SqliteEmitter>(tokens, dialect);
}

std::vector<std::u16string> translate_batch(std::u16string_view sql, const Dialect& dialect) {
    const std::vector<Token> tokens = tokenize(sql);
    std::unique_ptr<StatementTranslator> translator = StatementTranslator::for_target(tokens, dialect);
    std::vector<std::pair<size_t, size_t>> statements;
    for (auto range : split_statements(tokens)) {
        // Dropping option statements before the loop makes an INSERT and its identity SELECT
        // neighbours even when a SET stood between them, which the k + 1 lookahead below relies
        // on.
        if (!is_option_statement(tokens, range.first, range.second)) statements.push_back(range);
    }
    std::vector<std::u16string> out;
    for (size_t k = 0; k < statements.size(); ++k) {
        auto [begin, end] = statements[k];
        std::u16string statement = translator->statement(begin, end);
        if (statement.empty()) continue;
        // PostgreSQL has no scope identity: an INSERT followed by SELECT SCOPE_IDENTITY() returns
        // the new key itself.
        if (dialect.target == Target::Postgresql && k + 1 < statements.size()) {
            if (auto returning = insert_returning(tokens, statements[k], statements[k + 1], dialect)) {
                statement += *returning;
                // The SELECT is now covered by the INSERT, so both give one output statement.
                ++k;
            }
        }
        out.push_back(std::move(statement));
    }
    return out;
}

}  // namespace db::tsql
