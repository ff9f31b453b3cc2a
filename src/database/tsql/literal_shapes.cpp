#include "database/tsql/literal_shapes.h"

#include <cstdio>
#include <unordered_map>

#include "automation/strings.h"
#include "database/datetime_text.h"
#include "database/quoted_text.h"
#include "database/tsql/token_walk.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

namespace {

constexpr char16_t kTextMarker = u'\x01';
constexpr char16_t kIntegerMarker = u'\x02';
// More literals than this in one batch are left in its text (an IN list of thousands).
constexpr size_t kMostLiterals = 500;

// Whether a text holds one of the two marker characters (one plain pass: find_first_of would look
// up every character in the set of two).
bool holds_marker(std::u16string_view s) {
    for (char16_t c : s)
        if (c == kTextMarker || c == kIntegerMarker) return true;
    return false;
}

bool all_digits(std::u16string_view s) {
    if (s.empty()) return false;
    for (char16_t c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A whole number as SQLite reads its literal: an INTEGER when it fits 64 bits (a larger one is
// a REAL and stays in the text).
std::optional<int64_t> integer_value(std::u16string_view digits) {
    int64_t v = 0;
    for (char16_t c : digits) {
        const int d = c - u'0';
        if (v > (INT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// Stand-ins the translation sees in place of the literals: each text one a distinct date, so that
// a literal in a date-time place shows by being rewritten to the stored form; each number distinct.
// The shapes they have are named here, beside their makers, for the code that finds them again.
//
// A text stand-in is a date "yyyy-mm-dd" from 1901 on: kTextPlaceholderDate characters, its year
// beginning kTextPlaceholderCentury.
constexpr size_t kTextPlaceholderDate = 10;
constexpr std::u16string_view kTextPlaceholderCentury = u"19";
std::u16string text_placeholder(size_t i) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04zu-%02zu-%02zu", 1901 + i / 336, i / 28 % 12 + 1, i % 28 + 1);
    return automation::ascii(buffer);
}
// Whether a literal's content may hold a text stand-in the translation altered (a date rewritten
// with more around it): its date part is looked for.
bool may_hold_text_placeholder(std::u16string_view content) {
    return content.find(kTextPlaceholderCentury) != std::u16string_view::npos;
}
std::u16string_view placeholder_date(std::u16string_view placeholder) {
    return placeholder.substr(0, kTextPlaceholderDate);
}

// An integer stand-in is kIntegerPlaceholderBase + i: nine digits or more beginning with 9.
constexpr int32_t kIntegerPlaceholderBase = 900000000;
std::u16string integer_placeholder(size_t i) {
    return automation::decimal(static_cast<int32_t>(kIntegerPlaceholderBase + i));
}
bool may_be_integer_placeholder(std::u16string_view digits) {
    return digits.size() >= 9 && digits.starts_with(u"9");
}

// Where in a translated statement a literal may become a parameter without changing what the
// statement means. Not in a result column (its text may be the column's name), an ORDER BY or GROUP
// BY term (a whole number there is a column position), a type name, an alias or a qualified name;
// only in the statements that read and write rows.
class Bindability {
public:
    explicit Bindability(const std::vector<Token>& tokens) : t_(tokens) {
        size_t first = next(0);
        dml_ = first < t_.size() &&
               is_any_word(t_[first], {u"select", u"insert", u"update", u"delete", u"with", u"replace", u"values"});
        levels_.push_back({});
    }

    // Walks the tokens up to i (in order) and tells whether the literal at i may be bound.
    bool bindable(size_t i) {
        advance_to(i);
        if (!dml_) return false;
        for (const Level& l : levels_)
            if (l.result_list || l.type_name || (l.order_terms && t_[i].kind == TokenKind::Number)) return false;
        const size_t before = previous(i);
        const size_t after = next(i + 1);
        if (before < t_.size() && (is_word(t_[before], u"as") || is_symbol(t_[before], u"."))) return false;
        if (after < t_.size() && is_symbol(t_[after], u".")) return false;
        return true;
    }

private:
    struct Level {
        bool result_list = false;
        bool order_terms = false;
        bool type_name = false;
    };
    const std::vector<Token>& t_;
    std::vector<Level> levels_;
    size_t at_ = 0;
    bool dml_ = false;

    size_t next(size_t i) const {
        while (i < t_.size() && is_blank(t_[i])) ++i;
        return i;
    }
    size_t previous(size_t i) const {
        while (i > 0) {
            if (!is_blank(t_[--i])) return i;
        }
        return t_.size();
    }

    void advance_to(size_t end) {
        for (; at_ < end; ++at_) {
            const Token& tok = t_[at_];
            if (is_blank(tok)) continue;
            Level& level = levels_.back();
            if (is_symbol(tok, u"(")) {
                // AS name( ... ): the length of a type name.
                const size_t name = previous(at_);
                const size_t as = name < t_.size() ? previous(name) : t_.size();
                Level inner;
                inner.type_name = as < t_.size() && t_[name].kind == TokenKind::Word && is_word(t_[as], u"as");
                levels_.push_back(inner);
            } else if (is_symbol(tok, u")")) {
                if (levels_.size() > 1) levels_.pop_back();
            } else if (is_word(tok, u"select")) {
                level.result_list = true;
                level.order_terms = false;
            } else if (is_any_word(tok, {u"from", u"where", u"having", u"limit", u"union", u"except", u"intersect",
                                         u"window", u"values"})) {
                level.result_list = false;
                level.order_terms = false;
            } else if (is_word(tok, u"by") && at_ > 0) {
                const size_t before = previous(at_);
                if (before < t_.size() && is_any_word(t_[before], {u"order", u"group"})) {
                    level.result_list = false;
                    level.order_terms = true;
                }
            }
        }
    }
};

}  // namespace

RawShape raw_shape(std::u16string_view sql) {
    RawShape shape;
    shape.key.reserve(sql.size());
    // A text holding a marker character outside its literals has no shape; most texts hold none
    // at all, and need not be looked at token by token.
    const bool holds_markers = holds_marker(sql);
    // The key is the text with each lifted literal replaced by its marker: the text between two
    // literals is copied in one piece.
    size_t copied = 0;
    auto lift = [&](const Token& tok, char16_t marker) {
        const size_t at = static_cast<size_t>(tok.text.data() - sql.data());
        shape.key.append(sql.substr(copied, at - copied));
        shape.key += marker;
        copied = at + tok.text.size();
    };
    int convert_depth = 0;  // inside convert(...), whose style number chooses the translation
    int depth = 0;
    // One pass over the tokens, each read with the one after it (no list of them is made).
    const Token none{TokenKind::Space, {}, false};
    Token tok = sql.empty() ? none : tsql::token_at(sql, 0);
    for (size_t at = 0; at < sql.size();) {
        const size_t next_at = at + tok.text.size();
        const Token next = next_at < sql.size() ? tsql::token_at(sql, next_at) : none;
        if (holds_markers && tok.kind != TokenKind::String && holds_marker(tok.text)) return {};
        const bool lifting = shape.literals.size() < kMostLiterals;
        if (!lifting && !holds_markers) break;
        if (lifting && tok.kind != TokenKind::Comment && tok.kind != TokenKind::Space) {
            if (is_symbol(tok, u"(")) ++depth;
            if (is_symbol(tok, u")") && depth-- == convert_depth) convert_depth = 0;
            if (is_word(tok, u"convert") && convert_depth == 0) convert_depth = depth + 1;
            if (tok.kind == TokenKind::String) {
                if (auto content = literal_content(tok.text)) {
                    shape.literals.push_back({Literal::Text, std::move(*content)});
                    lift(tok, kTextMarker);
                } else if (holds_marker(tok.text)) {
                    return {};  // an unterminated literal stays in the key, markers and all
                }
            } else if (tok.kind == TokenKind::Number && convert_depth == 0 && all_digits(tok.text)) {
                // "0x1F" reads as the number 0 and the word x1F; "12.5" is one token.
                const bool joined = next_at < sql.size() && (next.kind == TokenKind::Word || is_symbol(next, u"."));
                if (auto value = integer_value(tok.text); value && !joined) {
                    shape.literals.push_back({Literal::Integer, std::u16string(tok.text), *value});
                    lift(tok, kIntegerMarker);
                }
            }
        }
        tok = next;
        at = next_at;
    }
    // Past the most literals the rest of the text stays as it is; a string literal there that
    // holds a marker makes the key ambiguous.
    shape.key.append(sql.substr(copied));
    if (shape.literals.size() >= kMostLiterals && holds_marker(sql.substr(copied))) return {};
    return shape;
}

// NOLINTNEXTLINE(readability-function-size): one pass whose steps share the shape's markers and places.
std::optional<std::vector<ShapedStatement>> translate_shape(const RawShape& shape, const Dialect& dialect) {
    if (shape.key.empty()) return std::nullopt;
    // The batch with a stand-in for each literal, and how each stand-in can come out again.
    struct Origin {
        size_t literal;
        bool datetime;
    };
    std::unordered_map<std::u16string, Origin> texts, integers;
    std::u16string stand_in;
    size_t n = 0;
    for (char16_t c : shape.key) {
        if (c == kTextMarker) {
            const std::u16string p = text_placeholder(n);
            texts[p] = {n, false};
            if (auto stored = normalise_datetime_text(p)) texts[*stored] = {n, true};
            stand_in += quoted_literal(p);
            ++n;
        } else if (c == kIntegerMarker) {
            const std::u16string p = integer_placeholder(n);
            integers[p] = {n, false};
            stand_in += p;
            ++n;
        } else {
            stand_in += c;
        }
    }
    std::vector<std::u16string> translated;
    Dialect shaping = dialect;
    shaping.literals_are_stand_ins = true;
    try {
        translated = translate_batch(stand_in, shaping);
    } catch (...) {
        return std::nullopt;  // the literal values choose the translation, or the batch fails as it is
    }
    std::vector<bool> seen(shape.literals.size(), false);
    std::vector<ShapedStatement> out;
    for (const std::u16string& statement : translated) {
        ShapedStatement s;
        const std::vector<Token> tokens = tokenize(statement);
        Bindability bindability(tokens);
        std::u16string piece;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token& tok = tokens[i];
            std::optional<Origin> origin;
            if (tok.kind == TokenKind::String) {
                if (auto content = literal_content(tok.text)) {
                    if (auto it = texts.find(*content); it != texts.end())
                        origin = it->second;
                    else if (may_hold_text_placeholder(*content))
                        for (const auto& [p, o] : texts)
                            if (content->find(placeholder_date(p)) != std::u16string::npos)
                                return std::nullopt;  // altered
                }
            } else if (tok.kind == TokenKind::Number) {
                if (auto it = integers.find(std::u16string(tok.text)); it != integers.end())
                    origin = it->second;
                else if (may_be_integer_placeholder(tok.text))
                    return std::nullopt;
            }
            if (!origin || shape.literals[origin->literal].kind !=
                               (tok.kind == TokenKind::String ? Literal::Text : Literal::Integer)) {
                if (origin) return std::nullopt;
                piece += tok.text;
                continue;
            }
            seen[origin->literal] = true;
            const bool bound = bindability.bindable(i);
            s.pieces.push_back(std::move(piece));
            piece.clear();
            s.slots.push_back({origin->literal, origin->datetime, bound});
            s.every_slot_bound = s.every_slot_bound && bound;
        }
        s.pieces.push_back(std::move(piece));
        if (s.every_slot_bound) {
            for (size_t k = 0; k < s.slots.size(); ++k) s.all_bound_text += s.pieces[k] + u"?";
            s.all_bound_text += s.pieces.back();
        }
        out.push_back(std::move(s));
    }
    for (bool b : seen)
        if (!b) return std::nullopt;  // a literal the translation dropped or rewrote
    return out;
}

std::u16string ShapedStatement::slot_value(const Slot& slot, const Literal& literal) {
    if (slot.datetime) {
        if (auto stored = normalise_datetime_text(literal.text)) return *stored;
    }
    return literal.text;
}

std::u16string ShapedStatement::text(const std::vector<Literal>& literals, bool numbered_markers) const {
    if (every_slot_bound && !numbered_markers) return all_bound_text;
    std::u16string out;
    int64_t bound = 0;
    for (size_t k = 0; k < slots.size(); ++k) {
        out += pieces[k];
        const Literal& literal = literals[slots[k].literal];
        if (slots[k].bound)
            out += numbered_markers ? u"$" + automation::decimal(++bound) : u"?";
        else if (literal.kind == Literal::Integer)
            out += literal.text;
        else
            out += quoted_literal(slot_value(slots[k], literal));
    }
    out += pieces.back();
    return out;
}

}  // namespace db::tsql
