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
        dml_ = first < t_.size() && begins_row_statement(t_[first]);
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

namespace {

// One pass over a batch's characters that lifts its literals, as the tokenizer would split it but
// without making its tokens: a batch of a known shape costs this scan and a lookup of its key.
class LiteralLifter {
public:
    explicit LiteralLifter(std::u16string_view sql) : sql_(sql) {
        shape_.key.reserve(sql.size());
        shape_.literals.reserve(8);
    }

    // The shape, or an empty key when the batch has none.
    RawShape lift() {
        const size_t n = sql_.size();
        size_t i = 0;
        while (i < n && shape_.literals.size() < kMostLiterals) {
            const char16_t c = sql_[i];
            const unsigned char kind = chars::class_of(c);
            if (kind & chars::kSpace) {
                ++i;
            } else if (starts_text_literal(sql_, i)) {
                if (!text_literal(i)) return {};
            } else if ((kind & chars::kDigit) || (c == u'.' && i + 1 < n && is_digit(sql_[i + 1]))) {
                i = number(i);
            } else if (kind & chars::kWordStart) {
                i = word(i);
            } else if (const size_t comment = c == u'-' || c == u'/' ? comment_end(sql_, i) : i; comment != i) {
                if (!no_marker_in(i, comment)) return {};
                i = comment;
            } else if (c == u'[' || c == u'"') {
                const size_t end = closing_quote_end(sql_, i, c == u'[' ? u']' : u'"');
                const size_t name_end = end == std::u16string_view::npos ? n : end;
                if (!no_marker_in(i, name_end)) return {};
                i = name_end;
            } else {
                if (c == kTextMarker || c == kIntegerMarker) return {};
                if (c == u'(') ++depth_;
                if (c == u')' && depth_-- == convert_depth_) convert_depth_ = 0;
                ++i;
            }
        }
        // Past the most literals the rest of the text stays as it is; a marker there makes the key
        // ambiguous.
        const std::u16string_view rest = sql_.substr(copied_);
        if (shape_.literals.size() >= kMostLiterals && holds_marker(rest)) return {};
        shape_.key.append(rest);
        return std::move(shape_);
    }

private:
    std::u16string_view sql_;
    RawShape shape_;
    size_t copied_ = 0;      // the key holds the text up to here
    int depth_ = 0;          // of parentheses
    int convert_depth_ = 0;  // inside convert(...), whose style number chooses the translation

    // A marker outside a lifted literal makes the key ambiguous: a marker character found between
    // tokens ends the scan, and the tokens that may hold one (comments, quoted names, an
    // unterminated literal) are looked into.
    bool no_marker_in(size_t begin, size_t end) const { return !holds_marker(sql_.substr(begin, end - begin)); }

    // The literal [at, end) replaced by its marker in the key; the text between two literals is
    // copied in one piece.
    void replace(size_t at, size_t end, char16_t marker) {
        shape_.key.append(sql_.substr(copied_, at - copied_));
        shape_.key += marker;
        copied_ = end;
    }

    // A text literal at i: lifted when it is closed; an unterminated one stays in the key as the
    // rest of the text (the batch then fails as written). False when a marker makes the key
    // ambiguous.
    bool text_literal(size_t& i) {
        const size_t open = sql_[i] == u'\'' ? i : i + 1;
        const size_t end = closing_quote_end(sql_, open, u'\'');
        if (end == std::u16string_view::npos) {
            if (!no_marker_in(i, sql_.size())) return false;
            i = sql_.size();
            return true;
        }
        std::optional<std::u16string> content = literal_content(sql_.substr(i, end - i));
        shape_.literals.push_back({Literal::Text, std::move(*content)});
        replace(i, end, kTextMarker);
        i = end;
        return true;
    }

    // A number at i: lifted when it is a whole number outside convert(...) that is not joined to
    // a word after it ("0x1F" reads as the number 0 and the word x1F).
    size_t number(size_t i) {
        const size_t end = number_end(sql_, i);
        const std::u16string_view digits = sql_.substr(i, end - i);
        const bool joined = end < sql_.size() && is_word_start(sql_[end]) && !starts_text_literal(sql_, end);
        if (convert_depth_ == 0 && !joined && all_digits(digits)) {
            if (auto value = integer_value(digits)) {
                shape_.literals.push_back({Literal::Integer, std::u16string(digits), *value});
                replace(i, end, kIntegerMarker);
            }
        }
        return end;
    }

    size_t word(size_t i) {
        size_t end = i + 1;
        while (end < sql_.size() && is_word_char(sql_[end])) ++end;
        if (convert_depth_ == 0 && automation::ascii_equals_ignore_case(sql_.substr(i, end - i), u"convert"))
            convert_depth_ = depth_ + 1;
        return end;
    }
};

}  // namespace

RawShape raw_shape(std::u16string_view sql) {
    return LiteralLifter(sql).lift();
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
