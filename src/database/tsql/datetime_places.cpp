/*
 * Pairs literals with columns by their place among a statement's tokens and keeps those whose
 * column has a wanted declared type. A scan first collects the tables the statement names; the
 * dialect's column_type callback then gives the type of a column in them, and without that
 * callback every result is empty. Date-time texts and bit numbers go through the same walk, which
 * differs only in the token kind and the type test handed to it. StatementColumns keeps the
 * collected tables so that many operands can be asked about after one scan.
 */
#include "database/tsql/datetime_places.h"

#include "database/column_types.h"
#include "database/tsql/token_walk.h"

namespace db::tsql {

namespace {

// The table is the last part of a dotted name; the alias stays empty when the statement gives
// none.
struct TableRef {
    std::u16string table, alias;
};

// The tables of a statement and the declared types of their columns.
class TableWalk : public TokenWalk {
public:
    TableWalk(const std::vector<Token>& tokens, const Dialect& dialect) : TokenWalk(tokens), dialect_(dialect) {}

    // An empty qualifier lets every table through, and the first one for which the dialect knows
    // the column wins. For an unqualified column that two tables have, the table named earlier in
    // the text therefore decides.
    std::u16string column_type(const std::vector<TableRef>& tables, const std::u16string& qualifier,
                               const std::u16string& column) const {
        if (!dialect_.column_type) return {};
        for (const auto& ref : tables) {
            if (!qualifier.empty() && !automation::equals_ignore_case(qualifier, ref.alias) &&
                !automation::equals_ignore_case(qualifier, ref.table))
                continue;
            std::u16string type = dialect_.column_type(ref.table, column);
            if (!type.empty()) return type;
        }
        return {};
    }

    // Table names after FROM, JOIN, UPDATE and INTO (with their aliases), at any depth.
    std::vector<TableRef> tables(size_t begin, size_t end) const {
        // The list is flat: tables of subqueries stand beside those of the outer statement, in the
        // order of the text.
        std::vector<TableRef> out;
        for (size_t i = begin; i < end; ++i) {
            if (!is_any_word(t_[i], {u"from", u"join", u"update", u"into"})) continue;
            const bool list = is_word(t_[i], u"from");
            size_t j = i;
            while (true) {
                j = next_significant(j + 1, end);
                // A derived table ends the list here, as "(" is no name. In "from (select a from
                // t) x" the first FROM adds nothing, and the outer loop, which goes on token by
                // token, reaches the inner FROM and adds t.
                if (j >= end || !is_name(t_[j]) || is_clause_word(t_[j])) break;
                TableRef ref{name_of(t_[j]), {}};
                size_t k = next_significant(j + 1, end);
                // Each dot moves on to the next part, so "db.dbo.t" ends with t as the table.
                while (k + 1 < end && is_symbol(t_[k], u".")) {  // dbo.table
                    j = next_significant(k + 1, end);
                    if (j >= end) break;
                    ref.table = name_of(t_[j]);
                    k = next_significant(j + 1, end);
                }
                if (k < end && is_word(t_[k], u"as")) k = next_significant(k + 1, end);
                if (k < end && is_name(t_[k]) && !is_clause_word(t_[k])) {
                    ref.alias = name_of(t_[k]);
                    k = next_significant(k + 1, end);
                }
                out.push_back(ref);
                // Only FROM takes a comma list. j is left on the comma because the loop begins by
                // stepping past it.
                if (!(list && k < end && is_symbol(t_[k], u","))) break;
                j = k;
            }
        }
        return out;
    }

protected:
    const Dialect& dialect_;
};

// The literals of one kind (text for date-time places, numbers for bit places) that sit in a place
// of a column whose declared type passes the test.
class DatetimePlaces : public TableWalk {
public:
    DatetimePlaces(const std::vector<Token>& tokens, const Dialect& dialect, TokenKind kind,
                   bool (*type_test)(std::u16string_view))
        : TableWalk(tokens, dialect), kind_(kind), type_test_(type_test) {}

    // The set is moved out, so one object serves one call.
    std::unordered_set<size_t> literals(size_t begin, size_t end) {
        find_datetime_literals(begin, end);
        return std::move(literal_types_);
    }

private:
    std::unordered_set<size_t> literal_types_;
    TokenKind kind_;
    bool (*type_test_)(std::u16string_view);

    // The literal must be the whole operand: any further significant token, as in 'a' + b, gives
    // nullopt.
    std::optional<size_t> lone_literal(size_t begin, size_t end) const {
        size_t i = next_significant(begin, end);
        if (i >= end || t_[i].kind != kind_) return std::nullopt;
        if (next_significant(i + 1, end) != end) return std::nullopt;
        return i;
    }

    void find_datetime_literals(size_t begin, size_t end) {
        if (!dialect_.column_type) return;
        const std::vector<TableRef> refs = tables(begin, end);
        // The INSERT part below takes refs.front(), which needs at least one table.
        if (refs.empty()) return;
        size_t first = next_significant(begin, end);
        // INSERT INTO t (a, b) VALUES (x, y)[, (...)]
        if (first < end && is_word(t_[first], u"insert")) {
            // Stops at whichever comes first. An INSERT without a column list stops at VALUES and
            // pairs nothing by position.
            size_t open = first;
            while (open < end && !is_symbol(t_[open], u"(") && !is_word(t_[open], u"values")) ++open;
            if (open < end && is_symbol(t_[open], u"(")) {
                size_t close = matching_close(open, end);
                std::vector<std::u16string> columns;
                for (size_t i = open + 1; i < close; ++i) {
                    if (is_name(t_[i])) columns.push_back(name_of(t_[i]));
                }
                size_t v = next_significant(close + 1, end);
                if (v < end && is_word(t_[v], u"values")) {
                    // One turn for each row; g moves past the row's closing parenthesis and a
                    // comma, and anything but "(" ends the loop.
                    for (size_t g = next_significant(v + 1, end); g < end && is_symbol(t_[g], u"(");) {
                        size_t gclose = matching_close(g, end);
                        Item row{Item::Group, g, g, gclose};
                        auto values = arguments(row);
                        // Value k belongs to column k: with (a, d) and (1, '2024-01-05'), k = 1
                        // pairs the text with d. Both sizes bound the loop, so a row of another
                        // length than the column list reads past neither.
                        for (size_t k = 0; k < values.size() && k < columns.size(); ++k) {
                            if (auto s = lone_literal(values[k].first, values[k].second))
                                mark_if_datetime({refs.front()}, {}, columns[k], *s);
                        }
                        g = next_significant(gclose + 1, end);
                        if (g < end && is_symbol(t_[g], u",")) g = next_significant(g + 1, end);
                    }
                }
            }
        }
        // name op 'text' and 'text' op name anywhere; covers SET col = 'text' of UPDATE too.
        for (size_t i = begin; i < end; ++i) {
            if (t_[i].kind != TokenKind::Symbol) continue;
            if (!(t_[i].text == u"=" || t_[i].text == u"<" || t_[i].text == u">" || t_[i].text == u"<=" ||
                  t_[i].text == u">=" || t_[i].text == u"<>" || t_[i].text == u"!="))
                continue;
            size_t r = next_significant(i + 1, end);
            size_t l = i;
            while (l > begin && is_blank(t_[l - 1])) --l;
            // Nothing stands before the operator; stepping back would leave the statement.
            if (l == begin) continue;
            --l;  // last token before the operator
            auto name_at = [&](size_t last, std::u16string& qualifier, std::u16string& column) {
                if (!is_name(t_[last])) return false;
                column = name_of(t_[last]);
                // The bound keeps the look back for a qualifier inside the statement.
                if (last >= begin + 2 && is_symbol(t_[last - 1], u".") && is_name(t_[last - 2]))
                    qualifier = name_of(t_[last - 2]);
                return true;
            };
            std::u16string q, c;
            // For "t.d >= '2024-01-05'", l is on d and r on the text, so name_at gives qualifier t
            // and column d.
            if (r < end && t_[r].kind == kind_ && name_at(l, q, c)) {
                mark_if_datetime(refs, q, c, r);
            } else if (t_[l].kind == kind_ && r < end && is_name(t_[r])) {
                // With the literal on the left the name is read forwards: in "'2024-01-05' < t.d",
                // r is on t and last moves to d. The qualifier is then taken from r itself.
                size_t last = r;
                size_t dot = next_significant(r + 1, end);
                if (dot < end && is_symbol(t_[dot], u".")) {
                    size_t n = next_significant(dot + 1, end);
                    if (n < end && is_name(t_[n])) last = n;
                }
                if (name_at(last, q, c)) mark_if_datetime(refs, last == r ? u"" : name_of(t_[r]), c, l);
            }
        }
    }

    void mark_if_datetime(const std::vector<TableRef>& refs, const std::u16string& qualifier,
                          const std::u16string& column, size_t literal) {
        if (type_test_(column_type(refs, qualifier, column))) literal_types_.insert(literal);
    }
};

}  // namespace

// Defined here so that the header need not know TableRef.
struct StatementColumns::Tables {
    std::vector<TableRef> refs;
};

// Tokens and dialect are kept by reference and must outlive this object.
StatementColumns::StatementColumns(const std::vector<Token>& tokens, size_t begin, size_t end, const Dialect& dialect)
    : tokens_(tokens), dialect_(dialect), tables_(std::make_unique<Tables>()) {
    if (dialect_.column_type) tables_->refs = TableWalk(tokens_, dialect_).tables(begin, end);
}
// Defaulted here, where Tables is complete, as unique_ptr needs that to delete it.
StatementColumns::~StatementColumns() = default;

std::u16string StatementColumns::type_of(size_t begin, size_t end) const {
    if (tables_->refs.empty()) return {};
    // Positions of the significant tokens: one for "d", three for "t.d". Any other count, such as
    // the five of "dbo.t.d", gives an empty type.
    std::vector<size_t> names;
    for (size_t i = begin; i < end; ++i) {
        if (is_blank(tokens_[i])) continue;
        names.push_back(i);
    }
    if (names.size() == 1 && is_name(tokens_[names[0]]))
        return TableWalk(tokens_, dialect_).column_type(tables_->refs, {}, name_of(tokens_[names[0]]));
    if (names.size() == 3 && is_name(tokens_[names[0]]) && is_symbol(tokens_[names[1]], u".") &&
        is_name(tokens_[names[2]]))
        return TableWalk(tokens_, dialect_)
            .column_type(tables_->refs, name_of(tokens_[names[0]]), name_of(tokens_[names[2]]));
    return {};
}

std::unordered_set<size_t> datetime_literals(const std::vector<Token>& tokens, size_t begin, size_t end,
                                             const Dialect& dialect) {
    return DatetimePlaces(tokens, dialect, TokenKind::String, is_datetime_type).literals(begin, end);
}

std::unordered_set<size_t> bit_literals(const std::vector<Token>& tokens, size_t begin, size_t end,
                                        const Dialect& dialect) {
    // A plain comparison is enough because the dialect gives types in lower case and without
    // length.
    return DatetimePlaces(tokens, dialect, TokenKind::Number, [](std::u16string_view t) { return t == u"bit"; })
        .literals(begin, end);
}

}  // namespace db::tsql
