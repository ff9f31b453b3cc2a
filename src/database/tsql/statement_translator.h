// One statement of a batch in a target's form: the walk over its expression levels is shared, and
// each target's emitter (sqlite_emitter.cpp, postgresql_emitter.cpp) writes the constructs that
// differ: the SQL Server functions, the current time and identity, literals, names and LIKE.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/tsql/datetime_places.h"
#include "database/tsql/dialect.h"
#include "database/tsql/token_walk.h"

namespace db::tsql {

class StatementTranslator : public TokenWalk {
public:
    StatementTranslator(const std::vector<Token>& tokens, const Dialect& dialect)
        : TokenWalk(tokens), dialect_(dialect) {}
    virtual ~StatementTranslator() = default;

    std::u16string statement(size_t begin, size_t end);

    // The emitter for the dialect's target.
    static std::unique_ptr<StatementTranslator> for_target(const std::vector<Token>& tokens, const Dialect& dialect);

protected:
    using Arguments = std::vector<std::pair<size_t, size_t>>;

    const Dialect& dialect_;
    // Text literals (by token index) that sit in a date-time column's place.
    std::unordered_set<size_t> literal_types_;
    // The declared types of the columns the statement being translated names.
    std::unique_ptr<StatementColumns> columns_;

    // An argument of a rewritten call, without its surrounding blanks.
    std::u16string range(size_t begin, size_t end, bool datetime_place = false);
    std::u16string group_text(const Item& g) { return u"(" + level(g.open + 1, g.close) + u")"; }
    // A call kept as it is written, its arguments translated.
    std::u16string plain_call(const Item& c, const Arguments& args);
    // Error unless the call has n arguments.
    void require_arguments(const std::u16string& name, const Arguments& args, size_t n) const;
    // The style number of convert(type, x, style); empty without one.
    std::u16string convert_style(const Arguments& args) const;
    // The type name of convert(type, ...) in lower case.
    std::u16string convert_type(const Arguments& args) const;
    // What isNull's fallback must become beside a first argument of the given declared type: a text
    // literal for a number column becomes its number (a blank one 0), as SQL Server converts it; a
    // number beside a text column becomes text. nullopt: the fallback is translated as it is.
    std::optional<std::u16string> fallback_in_type(const std::u16string& first_type, size_t begin, size_t end);

    // --- what each target writes ---
    // Called before each statement of a batch.
    virtual void starting_statement(size_t /*begin*/, size_t /*end*/) {}
    virtual std::u16string_view now_expression() const = 0;
    // SCOPE_IDENTITY() and @@IDENTITY.
    virtual std::u16string_view identity_call() const = 0;
    // A text literal; one in a date-time place may be rewritten to a stored form.
    virtual std::u16string string_literal(size_t i, bool datetime_place) const = 0;
    // A call of a function (the SQL Server ones rewritten).
    virtual std::u16string call_text(const Item& c) = 0;
    // The information_schema.columns view, with SQL Server's type names.
    virtual std::u16string information_schema_columns() const = 0;
    // A plain token the target writes differently ([names], "?" markers); nullopt keeps it.
    virtual std::optional<std::u16string> plain_token(size_t, bool /*alias*/) { return std::nullopt; }
    // The operator "LIKE" (or the word of "NOT LIKE"); the target may add to its right operand.
    virtual std::u16string like_operator(size_t i) const { return std::u16string(t_[i].text); }
    // What follows the first primary of LIKE's right operand (a collation).
    virtual std::u16string_view after_like_operand() const { return {}; }
    // Whether the statement may be translated token by token when it needs no full walk.
    virtual bool allows_quick_translation() const { return false; }

private:
    // The statement translated token by token when it needs no full walk; nullopt when it does.
    std::optional<std::u16string> quick_translation(size_t begin, size_t end) const;
    // Translates one expression level: tokens outside parentheses, calls and groups inside.
    std::u16string level(size_t begin, size_t end);
};

}  // namespace db::tsql
