// Statements of one shape share one translation and one prepared statement, as SQL Server's simple
// parameterisation does: the text and whole-number literals of a batch are lifted out, the batch is
// translated once per shape, and in the translation each literal becomes a bound parameter where a
// parameter means exactly what the literal meant (elsewhere, such as a result column whose name is
// its own text or an ORDER BY position, the literal is written back into the statement).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/tsql/translator.h"

namespace db::tsql {

// A literal lifted out of a batch.
struct Literal {
    enum Kind { Text, Integer } kind;
    std::u16string text;  // Text: the content, quotes removed and '' read as '; Integer: the digits
    int64_t integer = 0;
};

// A batch with its literals replaced by markers: batches of one shape have the same key.
struct RawShape {
    std::u16string key;
    std::vector<Literal> literals;
};
RawShape raw_shape(std::u16string_view sql);

// One statement of a shaped batch: the translated text around its literal slots.
struct ShapedStatement {
    struct Slot {
        size_t literal;  // index into the batch's literals
        bool datetime;   // in a date-time place: a text that reads as a date is stored normalised
        bool bound;      // a parameter; otherwise written back as a literal
    };
    std::vector<std::u16string> pieces;  // one more than slots; pieces[k] comes before slots[k]
    std::vector<Slot> slots;
    std::u16string all_bound_text;  // the statement when every slot is bound ("?" markers)
    bool every_slot_bound = true;

    // The statement for these literals: "?" for bound slots ($1, $2, ... when numbered), literal
    // text for the others.
    std::u16string text(const std::vector<Literal>& literals, bool numbered_markers = false) const;
    // The value a bound slot takes: a date-time place's text in the stored form.
    static std::u16string slot_value(const Slot& slot, const Literal& literal);
};

// The batch of this shape translated once; nullopt when its translation depends on a literal's
// value (then the batch is translated and run as it is).
std::optional<std::vector<ShapedStatement>> translate_shape(const RawShape& shape, const Dialect& dialect);

}  // namespace db::tsql
