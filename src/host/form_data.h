// Decoding of query strings and url-encoded form bodies, keeping the order fields came in.
#pragma once

#include <string_view>

#include "host/request.h"

namespace host {

// "a=1&b=x+y&a=%C3%A9" -> (a,1) (b,x y) (a,é); a field without "=" has an empty value.
RequestData::Pairs parse_form_urlencoded(std::string_view text);

}  // namespace host
