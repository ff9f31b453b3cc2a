// A page that failed: the error number and description (from the component or the script engine)
// and where in the page it happened.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// A text as a page's user may see it: a path of the machine under the site's root shown relative to
// the root, any other path of the machine by its file name alone, and each connection string given
// (and the values of connection-string keys such as "Data Source=" or "Password=") left out.
std::u16string hide_machine_details(std::u16string_view text, std::string_view site_root,
                                    const std::vector<std::u16string>& connection_strings);

// The failure with its description, source and place so hidden.
PageFailure as_shown(const PageFailure& failure, std::string_view site_root,
                     const std::vector<std::u16string>& connection_strings);

}  // namespace host
