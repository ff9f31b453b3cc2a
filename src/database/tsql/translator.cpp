#include "database/tsql/translator.h"

#include "database/tsql/statement_split.h"
#include "database/tsql/statement_translator.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

std::vector<std::u16string> translate_batch(std::u16string_view sql, const Dialect& dialect) {
    const std::vector<Token> tokens = tokenize(sql);
    StatementTranslator translator(tokens, dialect);
    std::vector<std::u16string> out;
    for (auto [begin, end] : split_statements(tokens)) {
        if (is_option_statement(tokens, begin, end)) continue;
        std::u16string statement = translator.statement(begin, end);
        if (!statement.empty()) out.push_back(std::move(statement));
    }
    return out;
}

}  // namespace db::tsql
