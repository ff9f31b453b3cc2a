/*
 * Passes texts to the component-key cipher with 0 as the second argument; an empty text returns
 * before the cipher is called.
 */
#include "utilities/decrypt.h"

#include "utilities/string_cipher.h"

namespace utilities {

automation::Variant decrypt::fEncryptString(std::u16string& sCrypt) {
    if (sCrypt.empty()) return automation::Variant();
    return encrypt_with_component_key(sCrypt, 0);
}

automation::Variant decrypt::fDecryptString(std::u16string& sCrypt) {
    if (sCrypt.empty()) return false;
    return decrypt_with_component_key(sCrypt, 0);
}

}  // namespace utilities
