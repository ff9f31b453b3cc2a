// The literals of the SQL texts that components compose. Every quoted value, number, null and
// current-time call goes through one of these, so no call site can forget to double an apostrophe.
// The spelling of null and of the current-time call is the caller's, since the statements fix it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sql {

inline constexpr std::u16string_view null = u"null";
inline constexpr std::u16string_view now = u"getdate()";

// "'" + v with every "'" doubled + "'".
std::u16string text(std::u16string_view v);
// The decimal form of n.
std::u16string number(int64_t n);
// text(v), or null_word for an empty v.
std::u16string text_or_null(std::u16string_view v, std::u16string_view null_word = null);
// number(n) for a key or lookup value of 1 or more, null_word otherwise (below 1 means "not given").
std::u16string key_or_null(int64_t n, std::u16string_view null_word = null);
// Whether v asks for the server's current time: "getdate()" in any letter case.
bool is_now(std::u16string_view v);

}  // namespace sql
