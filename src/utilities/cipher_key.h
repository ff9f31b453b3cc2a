// The key of the component cipher (decrypt, OleDB): a setting, never a value in the code.
#pragma once

#include <string>

namespace utilities {

// The environment variable TAMBERLO257_CIPHER_KEY when set and not empty, else the CipherKey entry of
// the settings file (see shared::settings_path). Error 5 naming both places when neither holds a key.
std::u16string component_cipher_key();

}  // namespace utilities
