// Errors about one argument of a member, worded as the binder words conversion errors
// ("Encoder.fMakeHex: argument str: Overflow: ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/checked.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace utilities {

// The member and argument an error is about.
struct Where {
    std::u16string_view member;    // "Encoder.fMakeHex"
    std::u16string_view argument;  // "str"

    std::u16string prefix() const { return std::u16string(member) + u": argument " + std::u16string(argument) + u": "; }
};

[[noreturn]] inline void raise_for(const Where& where, int32_t number, const std::u16string& detail) {
    throw automation::Error(number, where.prefix() + automation::standard_description(number) + u": " + detail);
}

// Runs fn; an automation error it raises gets the member and argument in front of its description.
template <class Fn>
decltype(auto) for_argument(const Where& where, Fn&& fn) {
    try {
        return fn();
    } catch (automation::Error& e) {
        e.prefix_description(where.prefix());
        throw;
    }
}

// The length of a text walked with a 16-bit position counter: overflow past 32767 characters.
inline int16_t length16(const Where& where, size_t length, std::u16string_view what = u"the text") {
    try {
        return automation::count16(length);
    } catch (const automation::Error&) {
        raise_for(where, automation::err::Overflow,
                  std::u16string(what) + u" has " + automation::decimal(static_cast<int64_t>(length)) +
                      u" characters, more than a 16-bit position counts (32767)");
    }
}

}  // namespace utilities
