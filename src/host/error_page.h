// The HTML page a failed page gets: the error number, description and place, all HTML-encoded.
#pragma once

#include <string>

#include "host/page_error.h"

namespace host {

std::string error_page_html(const PageFailure& failure);

}  // namespace host
