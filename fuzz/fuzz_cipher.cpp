// The ciphers read back what they wrote: Encoder with any key, decrypt with the component key.
#include <cstdlib>

#include "automation/error.h"
#include "fuzz_input.h"
#include "utilities/decrypt.h"
#include "utilities/encoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TAMBERLO257_CIPHER_KEY", "FuzzingKey", 0);  // any key: the round trip must hold for each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::u16string text = in.codes(), key = in.codes();
    const std::u16string original_key = key;

    utilities::Encoder encoder;
    try {
        std::u16string hex = encoder.fEncrypt(text, key);
        if (original_key.empty() ? !hex.empty() : hex.size() != 2 * text.size()) std::abort();
        if (!original_key.empty() && encoder.fDecrypt(hex, key) != text) std::abort();
    } catch (const automation::Error& e) {
        // Only a code past 255 or a text too long for its hex form may fail.
        if (e.number() != automation::err::InvalidCall && e.number() != automation::err::Overflow) std::abort();
    }

    utilities::decrypt component;
    try {
        automation::Variant scrambled = component.fEncryptString(text);
        if (text.empty()) {
            if (!scrambled.is_empty()) std::abort();
        } else {
            std::u16string s = scrambled.as_string();
            if (s.size() != text.size() || component.fDecryptString(s) != automation::Variant(text)) std::abort();
        }
    } catch (const automation::Error& e) {
        if (e.number() != automation::err::InvalidCall && e.number() != automation::err::Overflow) std::abort();
    }
    return 0;
}
