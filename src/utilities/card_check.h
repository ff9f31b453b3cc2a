// Checks a payment card number against its type's prefixes and lengths, the Luhn digit and the expiry
// date (cccheck).
#pragma once

#include <string>

namespace utilities {

class cccheck {
public:
    // "True", or the problems found joined with ";" ("Wrong length;Wrong checksum").
    std::u16string fCheckCC(const std::u16string& ccnumber, const std::u16string& cctype, std::u16string& Exp_Month,
                            std::u16string& Exp_Year);
};

}  // namespace utilities
