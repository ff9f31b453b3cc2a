// Errors about one argument of a utility's member (see automation/argument_error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/argument_error.h"
#include "automation/checked.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace utilities {

using automation::Argument;
using automation::for_argument;
using automation::raise_for;

// The length of a text walked with a 16-bit position counter: overflow past 32767 characters.
inline int16_t length16(Argument argument, size_t length, std::u16string_view what = u"the text") {
    return for_argument(argument, [&] { return automation::count16(length, what, u"characters"); });
}

}  // namespace utilities
