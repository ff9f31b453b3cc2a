/*
 * Narrows values and list sizes to 16-bit integers, raising an error that says what was being
 * converted instead of cutting the number short.
 */
#include "reports/references.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace reports {

int16_t reference16(const automation::Variant& value, std::u16string_view what) {
    try {
        return automation::CInt(value);
    } catch (automation::Error& e) {
        e.prefix_description(std::u16string(what) + u": ");
        throw;
    }
}

int16_t count16(size_t count, std::u16string_view what) {
    // 32767 passes and 32768 raises, so the cast below can't change the number.
    if (count > 32767)
        automation::raise(automation::err::Overflow, std::u16string(what) + u" holds " +
                                                         automation::decimal(static_cast<int64_t>(count)) +
                                                         u" items, more than a 16-bit count can report");
    return static_cast<int16_t>(count);
}

}  // namespace reports
