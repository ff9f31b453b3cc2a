// Lifting a batch's literals: any text gives a key with one marker for each literal lifted (or no
// key at all), whole numbers that read as their digits, and a translation of the shape, when there
// is one, whose slots all name lifted literals, so that the statement for them can be written.
#include <cstdlib>

#include "database/tsql/literal_shapes.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::u16string sql = in.text();
    const db::tsql::RawShape shape = db::tsql::raw_shape(sql);
    if (shape.key.empty()) {
        if (!shape.literals.empty()) std::abort();
        return 0;
    }
    size_t markers = 0;
    for (char16_t c : shape.key) markers += c == u'\x01' || c == u'\x02';
    if (markers != shape.literals.size()) std::abort();
    for (const db::tsql::Literal& literal : shape.literals) {
        if (literal.kind != db::tsql::Literal::Integer) continue;
        int64_t value = 0;
        for (char16_t c : literal.text) {
            if (c < u'0' || c > u'9') std::abort();
            value = value * 10 + (c - u'0');
        }
        if (value != literal.integer) std::abort();
    }
    if (auto statements = db::tsql::translate_shape(shape, db::tsql::Dialect{})) {
        for (const db::tsql::ShapedStatement& statement : *statements) {
            if (statement.pieces.size() != statement.slots.size() + 1) std::abort();
            for (const auto& slot : statement.slots)
                if (slot.literal >= shape.literals.size()) std::abort();
            (void)statement.text(shape.literals);
        }
    }
    return 0;
}
