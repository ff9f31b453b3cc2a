/*
 * Turns values into SQL literal text; the _or_null forms hand back the caller's null word for an
 * empty text or a number below 1.
 */
#include "shared/sql_literals.h"

#include "automation/strings.h"
#include "database/quoted_text.h"

namespace sql {

std::u16string text(std::u16string_view v) {
    return db::quoted_literal(v);
}

std::u16string number(int64_t n) {
    return automation::decimal(n);
}

std::u16string text_or_null(std::u16string_view v, std::u16string_view null_word) {
    return v.empty() ? std::u16string(null_word) : text(v);
}

// 0 gives null_word, 1 gives "1".
std::u16string key_or_null(int64_t n, std::u16string_view null_word) {
    return n < 1 ? std::u16string(null_word) : number(n);
}

bool is_now(std::u16string_view v) {
    return automation::ascii_equals_ignore_case(v, now);
}

}  // namespace sql
