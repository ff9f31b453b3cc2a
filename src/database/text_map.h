// Maps keyed by SQL text that are looked up with a view of the text, without copying it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace db {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};

template <class T>
using TextMap = std::unordered_map<std::u16string, T, TextHash, std::equal_to<>>;

}  // namespace db
