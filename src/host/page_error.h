// A page that failed: the error number and description (from the component or the script engine)
// and where in the page it happened.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "automation/error.h"

namespace host {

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
