// The debug convention of the components that trap failures. While the page's SysDebug switch is
// off, a failure reaches the caller. While it is on, the method records the failure in its
// LastError, and returns a fallback instead. What the method opened is closed by the unwinding
// itself (connections and recordsets close in their destructors), so the body needs no clean-up.
//
//   return shared::trap_to_last_error(LastError, shared::error_number_text, 0, [&] { ... return key; });
//
// The fallback is a value, or a callable evaluated after the failure, so that "what was built so
// far" can be returned:  shared::trap_to_last_error(LastError, describe, [&] { return html; }, [&] { ... });
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "automation/error.h"

namespace shared {

// The page's error-trapping switch.
bool trapping_errors();
// Whether methods write their diagnostic text into LastError: SysDebug on and OnErrorOnly off.
bool writing_diagnostics();

// "13: Type mismatch": the error number in decimal, ": " and the description.
std::u16string error_number_text(const automation::Error& error);

// The step a method has reached, for the "Description/Source/Step" form of LastError. The method
// moves it on as it goes; a trapped failure reports the step it was at.
class StepTrace {
public:
    // source names the component when the error itself names no source; suffix follows the step
    // (" of 6" where a method counts its steps).
    explicit StepTrace(std::u16string source, std::u16string suffix = {});
    void at(std::u16string_view step) { step_ = step; }
    const std::u16string& step() const { return step_; }
    // "Description: " + description + "<br>Source: " + source + "<br>Step: " + step + suffix.
    std::u16string operator()(const automation::Error& error) const;

private:
    std::u16string source_, suffix_, step_;
};

// Runs body under the debug convention. describe turns a trapped error into the text of LastError.
template <class Describe, class Fallback, class Body>
auto trap_to_last_error(std::u16string& last_error, const Describe& describe, Fallback&& fallback, Body&& body)
    -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if (!trapping_errors()) return body();
    try {
        return body();
    } catch (const automation::Error& error) {
        last_error = describe(error);
        if constexpr (std::is_void_v<Result>) {
            if constexpr (std::is_invocable_v<Fallback&>) fallback();
            return;
        } else if constexpr (std::is_invocable_v<Fallback&>) {
            return static_cast<Result>(fallback());
        } else {
            return static_cast<Result>(std::forward<Fallback>(fallback));
        }
    }
}

}  // namespace shared
