/*
 * Narrows a value with CInt: 32767 passes, 32768 raises Overflow with the caller's name for it.
 */
#include "reports/references.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace reports {

int16_t reference16(const automation::Variant& value, std::u16string_view what) {
    return automation::with_context(what, [&] { return automation::CInt(value); });
}

}  // namespace reports
