/*
 * Decides for each "+" of an expression level whether it concatenates texts or adds numbers. The
 * items are scanned left to right, "+" signs whose operands follow one another are gathered into a
 * chain, and one operand recognised as text marks the whole chain. Operands are judged by their
 * form alone: calls by name and arguments, and parenthesised groups by running the same search on
 * their contents.
 */
#include "database/tsql/text_joins.h"

#include <algorithm>

#include "database/column_types.h"

namespace db::tsql {

namespace {

class TextJoinFinder : public TokenWalk {
public:
    using TokenWalk::TokenWalk;

    // Which "+" items join texts: a chain of "+" joins texts when any of its operands is text.
    std::vector<bool> text_joins(const std::vector<Item>& it) const {
        std::vector<bool> join(it.size(), false);
        size_t i = 0;
        while (i < it.size()) {
            if (!(it[i].kind == Item::Plain && is_symbol(t_[it[i].first], u"+"))) {
                ++i;
                continue;
            }
            // In a + 'x' + b the items are 0 to 4. The left operand a is not text, 'x' is, and the
            // chain becomes 1 and 3, so both flags are set and the first "+" joins too, although a
            // alone proves nothing.
            std::vector<size_t> chain;
            bool text = is_text_operand(it, primary_start(it, i), i);
            size_t p = i;
            while (true) {
                chain.push_back(p);
                size_t e = primary_end(it, p);
                text = text || is_text_operand(it, p + 1, e);
                if (e < it.size() && it[e].kind == Item::Plain && is_symbol(t_[it[e].first], u"+")) {
                    p = e;
                    continue;
                }
                // The operand just read ends at e, so the scan resumes there; e lies beyond p,
                // which keeps the loop moving.
                i = e;
                break;
            }
            if (text)
                for (size_t c : chain) join[c] = true;
        }
        return join;
    }

private:
    // A number literal, with or without its sign, alone in the token range.
    bool is_number_literal(size_t begin, size_t end) const {
        size_t i = next_significant(begin, end);
        if (i < end && (is_symbol(t_[i], u"-") || is_symbol(t_[i], u"+"))) i = next_significant(i + 1, end);
        return i < end && t_[i].kind == TokenKind::Number && next_significant(i + 1, end) == end;
    }

    bool is_text_operand(const std::vector<Item>& it, size_t a, size_t b) const {
        // One primary: a text literal, a call that yields text, or a parenthesised text join.
        if (b != a + 1) return false;
        const Item& x = it[a];
        // A column name is not looked up, so it never counts as text; a qualified one, being
        // several items, was already turned away above.
        if (x.kind == Item::Plain) return t_[x.first].kind == TokenKind::String;
        if (x.kind == Item::Call) {
            const auto args = arguments(x);
            // isNull(n, 0) stands for a number.
            if (is_any_word(t_[x.first], {u"isnull", u"ifnull"}))
                return !(args.size() == 2 && is_number_literal(args[1].first, args[1].second));
            // The functions that give text, and a cast to a text type.
            if (is_any_word(t_[x.first], {u"char", u"nchar", u"upper", u"lower", u"ltrim", u"rtrim", u"left", u"right",
                                          u"substring", u"replace", u"space"}))
                return true;
            if (is_word(t_[x.first], u"cast") && args.size() == 1) {
                // The search runs backwards because the cast's own AS is the last one. In cast(x
                // as varchar(10)) the word after it is varchar. Testing i - 1 lets the unsigned
                // index stop at the start without wrapping.
                for (size_t i = args[0].second; i > args[0].first; --i) {
                    if (is_word(t_[i - 1], u"as")) {
                        const size_t type = next_significant(i, args[0].second);
                        return type < args[0].second && is_text_type(lower_name(t_[type]));
                    }
                }
                return false;
            }
            if (is_word(t_[x.first], u"convert")) {
                if (args.empty()) return false;
                const size_t p = next_significant(args[0].first, args[0].second);
                return p < args[0].second && is_text_type(lower_name(t_[p]));
            }
            return false;
        }
        const std::vector<Item> inner = items(x.open + 1, x.close);
        // Unwraps nested parentheses, so (('x')) counts as text by its inner literal.
        if (inner.size() == 1) return is_text_operand(inner, 0, 1);
        const std::vector<bool> joins = text_joins(inner);
        return std::find(joins.begin(), joins.end(), true) != joins.end();
    }

    // Extent of the primary ending just before item p (exclusive end p), as [start, p).
    size_t primary_start(const std::vector<Item>& it, size_t p) const {
        // A leading "+" has no left operand; the range [0, 0) that results is not one item and so
        // is not text.
        if (p == 0) return 0;
        size_t s = p - 1;
        while (s >= 2 && it[s].kind == Item::Plain && is_name(t_[it[s].first]) && it[s - 1].kind == Item::Plain &&
               is_symbol(t_[it[s - 1].first], u".") && it[s - 2].kind == Item::Plain && is_name(t_[it[s - 2].first]))
            s -= 2;
        return s;
    }
    size_t primary_end(const std::vector<Item>& it, size_t p) const {
        size_t e = p + 1;
        // A trailing "+" is alike: p + 1 equals the size and the operand is empty.
        if (e >= it.size()) return it.size();
        size_t s = e;
        if (it[s].kind == Item::Plain && is_name(t_[it[s].first])) {
            while (s + 2 < it.size() && it[s + 1].kind == Item::Plain && is_symbol(t_[it[s + 1].first], u".") &&
                   it[s + 2].kind == Item::Plain && is_name(t_[it[s + 2].first]))
                s += 2;
        }
        return s + 1;
    }
};

}  // namespace

std::vector<bool> text_joins(const std::vector<Token>& tokens, const std::vector<Item>& items) {
    return TextJoinFinder(tokens).text_joins(items);
}

}  // namespace db::tsql
