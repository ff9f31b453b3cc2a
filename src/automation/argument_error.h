// Errors about one argument of the member being called. The raiser names the argument by its
// position; the binder words the error as it words conversion errors, with the class, member and
// argument names from the class description ("Encoder.fMakeHex: argument str: Overflow: ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/error.h"

namespace automation {

// The position of an argument in the member's argument list, counted from 0.
using Argument = size_t;

[[noreturn]] inline void raise_for(Argument argument, int32_t number, const std::u16string& detail) {
    Error error(number, standard_description(number) + u": " + detail);
    error.set_argument(argument);
    throw error;
}

// Runs fn; an automation error it raises is about the argument.
template <class Fn>
decltype(auto) for_argument(Argument argument, Fn&& fn) {
    return amending_errors(std::forward<Fn>(fn), [argument](Error& e) { e.set_argument(argument); });
}

}  // namespace automation
