// Scrambles a text into one of the same length and back, with the component key (decrypt).
#pragma once

#include <string>

#include "automation/variant.h"

namespace utilities {

class decrypt {
public:
    // Empty for an empty text.
    automation::Variant fEncryptString(std::u16string& sCrypt);
    // Boolean false for an empty text.
    automation::Variant fDecryptString(std::u16string& sCrypt);
};

}  // namespace utilities
