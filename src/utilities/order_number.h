// Order identifiers (orderNumber): five random hexadecimal characters of a fresh temporary-file name
// followed by the current date and time in the site's text form, without blanks, "/" and ":".
#pragma once

#include <string>

namespace utilities {

// A fresh temporary-file name as the scripting runtime's file-system object gives it: "rad", five
// hexadecimal characters and ".tmp".
std::u16string GetTempName();

class orderNumber {
public:
    std::u16string GetOrderId();
};

}  // namespace utilities
