// The key of the component cipher (decrypt, OleDB): a setting, never a value in the code.
#pragma once

#include <string>

namespace utilities {

// The environment variable TAMBERLO257_CIPHER_KEY when set and not empty, else the CipherKey entry of
// the settings file (see settings_path). Error 5 naming both places when neither holds a key.
std::u16string component_cipher_key();

// The settings file: TAMBERLO257_CONFIG when set, else the first etc/tamberlo257.ini found in the current
// directory, next to the running program (PROGRAM_DIR/../etc), next to this library (LIB_DIR/../etc,
// which covers both a build directory inside the source tree and an installation prefix), or
// /etc/tamberlo257.ini. Empty when none exists.
std::string settings_path();

}  // namespace utilities
