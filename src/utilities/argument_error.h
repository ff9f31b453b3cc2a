// Errors about one argument of a member. Code here names the argument by its position; the binder
// words the error as it words conversion errors, with the names from the class description
// ("Encoder.fMakeHex: argument str: Overflow: ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/checked.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace utilities {

// The position of an argument in the member's argument list, counted from 0.
using Argument = size_t;

[[noreturn]] inline void raise_for(Argument argument, int32_t number, const std::u16string& detail) {
    automation::Error error(number, automation::standard_description(number) + u": " + detail);
    error.set_argument(argument);
    throw error;
}

// Runs fn; an automation error it raises is about the argument.
template <class Fn>
decltype(auto) for_argument(Argument argument, Fn&& fn) {
    try {
        return fn();
    } catch (automation::Error& e) {
        e.set_argument(argument);
        throw;
    }
}

// The length of a text walked with a 16-bit position counter: overflow past 32767 characters.
inline int16_t length16(Argument argument, size_t length, std::u16string_view what = u"the text") {
    try {
        return automation::count16(length);
    } catch (const automation::Error&) {
        raise_for(argument, automation::err::Overflow,
                  std::u16string(what) + u" has " + automation::decimal(static_cast<int64_t>(length)) +
                      u" characters, more than a 16-bit position counts (32767)");
    }
}

}  // namespace utilities
