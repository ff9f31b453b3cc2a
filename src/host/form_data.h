// Decoding of query strings and url-encoded form bodies, keeping the order fields came in.
#pragma once

#include <string>
#include <string_view>

#include "host/request.h"

namespace host {

// "a=1&b=x+y&a=%C3%A9" -> (a,1) (b,x y) (a,é); a field without "=" has an empty value.
RequestData::Pairs parse_form_urlencoded(std::string_view text);

// "%XX" escapes to their bytes (a stray "%" stays); "+" to a blank in form fields, not in URL paths.
std::string percent_decode(std::string_view text, bool plus_is_space);

}  // namespace host
