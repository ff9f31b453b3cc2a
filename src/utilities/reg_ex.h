// The pattern test (RegEx): whether a text matches a regular expression anywhere, letter case ignored.
#pragma once

#include <string>

#include "automation/variant.h"

namespace utilities {

class RegEx {
public:
    // "1" or "0"; an invalid pattern raises the expression engine's error.
    automation::Variant TestRegExp(std::u16string& sPattern, std::u16string& sCheckMe);
};

}  // namespace utilities
