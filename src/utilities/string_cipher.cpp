/*
 * Shifts text against a key of character codes, upwards to encrypt and downwards to decrypt, so
 * one loop serves both directions. The component functions stretch the component key over the text
 * and hand both to shift_text, which rejects codes that leave the range.
 */
#include "utilities/string_cipher.h"

#include "shared/text_helpers.h"
#include "utilities/cipher_key.h"

namespace utilities {

std::u16string shift_text(std::u16string_view text, std::u16string_view key, Shift direction, Argument where) {
    int16_t length = length16(where, text.size());
    std::u16string out(static_cast<size_t>(length), u'\0');
    const int sign = static_cast<int>(direction);
    for (int16_t i = 0; i < length; ++i) {
        // The enum's value is the sign: "A" (65) with the key character "B" (66) goes up to 131
        // and comes back down to 65, while 200 shifted up by 100 would reach 300 and raises the
        // error.
        int code = automation::Asc(text[i]) + sign * automation::Asc(key[i]);
        if (code < 0 || code > 255)
            raise_for(where, automation::err::InvalidCall,
                      u"character " + automation::decimal(i + 1) + u" shifts to the code " + automation::decimal(code) +
                          u", outside 0 to 255");
        out[i] = automation::Chr(code);
    }
    return out;
}

namespace {

std::u16string with_component_key(const std::u16string& text, Shift direction, Argument where) {
    length16(where, text.size());  // before the key is repeated for a text too long to walk
    std::u16string key = shared::RepeatToLength(text, component_cipher_key());
    return shift_text(text, key, direction, where);
}

}  // namespace

std::u16string encrypt_with_component_key(const std::u16string& text, Argument where) {
    return with_component_key(text, Shift::Up, where);
}

std::u16string decrypt_with_component_key(const std::u16string& text, Argument where) {
    return with_component_key(text, Shift::Down, where);
}

}  // namespace utilities
