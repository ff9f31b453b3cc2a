/*
 * Splits the list at commas, parses each piece into a 32-bit value and writes that value back as a
 * number, so " 007" is appended as 7. Pieces are appended as they are read: when one raises an
 * error, query already holds those before it.
 */
#include "mailmerge/email_refs.h"

#include <cstdint>
#include <limits>

#include "automation/error.h"
#include "automation/strings.h"
#include "shared/sql_literals.h"

namespace mailmerge {

namespace {

// The piece as written and its place in the list, for the error messages.
std::u16string describe_piece(std::u16string_view piece, size_t position) {
    return u"the e-mail reference '" + std::u16string(piece) + u"' (item " +
           automation::decimal(static_cast<int64_t>(position)) + u" of the list)";
}

int32_t whole_number(std::u16string_view piece, size_t position) {
    std::u16string_view digits = automation::rtrim_view(automation::ltrim_view(piece));
    const bool negative = !digits.empty() && digits.front() == u'-';
    if (negative) digits.remove_prefix(1);
    // Catches a lone "-" and an empty piece, such as item 2 of "4,,5".
    if (digits.empty())
        automation::raise(automation::err::InvalidCall, describe_piece(piece, position) + u" is not a whole number");
    int64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            automation::raise(automation::err::InvalidCall,
                              describe_piece(piece, position) + u" is not a whole number");
        value = value * 10 + (c - u'0');
        // Allows 2147483648, one above the maximum, because the sign is applied later and
        // -2147483648 fits. Testing after each digit also keeps value from overflowing on a very
        // long piece.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            automation::raise(automation::err::Overflow,
                              describe_piece(piece, position) + u" is outside the range of e-mail keys");
    }
    if (negative) value = -value;
    // Refuses 2147483648 without a minus sign, which the test in the loop lets through.
    if (value > std::numeric_limits<int32_t>::max())
        automation::raise(automation::err::Overflow,
                          describe_piece(piece, position) + u" is outside the range of e-mail keys");
    return static_cast<int32_t>(value);
}

}  // namespace

void append_email_refs(std::u16string& query, std::u16string_view emailRefs) {
    size_t position = 0;
    for (const std::u16string& piece : automation::Split(emailRefs, u',')) {
        if (++position > 1) query += u',';
        query += sql::number(whole_number(piece, position));
    }
}

}  // namespace mailmerge
