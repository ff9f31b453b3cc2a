// The card check: any number, type and dates give "True", the known messages, or a conversion error
// of a date; characters other than digits in the number change nothing.
#include <cstdlib>

#include "automation/error.h"
#include "fuzz_input.h"
#include "shared/text_helpers.h"
#include "utilities/card_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::u16string number = in.text(), type = in.text(), month = in.text(), year = in.text();
    utilities::cccheck check;
    std::u16string result;
    try {
        result = check.fCheckCC(number, type, month, year);
    } catch (const automation::Error& e) {
        if (e.number() != automation::err::TypeMismatch && e.number() != automation::err::Overflow) std::abort();
        return 0;
    }
    if (result != u"True") {
        static const std::u16string known =
            u";Wrong card type;Wrong length;Wrong checksum;Unknown cardtype;Invalid expiry date;";
        for (size_t from = 0; from <= result.size();) {
            size_t end = std::min(result.find(u';', from), result.size());
            if (known.find(u";" + result.substr(from, end - from) + u";") == std::u16string::npos) std::abort();
            from = end + 1;
        }
    }
    if (check.fCheckCC(shared::DigitsOnly(number), type, month, year) != result) std::abort();
    return 0;
}
