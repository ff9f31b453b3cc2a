// A page that failed: the error number and description (from the component or the script engine)
// and where in the page it happened.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace host {

// Numbers for failures that come from the script rather than from a component.
inline constexpr int32_t kScriptSyntaxError = 1002;
inline constexpr int32_t kScriptRuntimeError = 5022;  // an exception thrown and not caught

struct PageFailure {
    int32_t number = 0;
    std::u16string description;
    std::u16string source;
    std::string file;  // the page's path
    int line = 0;      // 0 when unknown
};

class PageError : public std::runtime_error {
public:
    explicit PageError(PageFailure failure);
    const PageFailure& failure() const noexcept { return failure_; }
    PageFailure& failure() noexcept { return failure_; }

private:
    PageFailure failure_;
};

// "Error NUMBER: DESCRIPTION" followed by " (FILE, line N)" when the place is known.
std::string describe(const PageFailure& failure);

}  // namespace host
