/*
 * Builds the expression anew on each call and gives the outcome as text, not as a Boolean.
 */
#include "utilities/reg_ex.h"

#include "automation/regexp.h"

namespace utilities {

automation::Variant RegEx::TestRegExp(std::u16string& sPattern, std::u16string& sCheckMe) {
    automation::RegExp expression(sPattern, /*ignore_case=*/true, /*global=*/true);
    return automation::Variant(expression.Test(sCheckMe) ? u"1" : u"0");
}

}  // namespace utilities
