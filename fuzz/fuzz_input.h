// Splits a fuzzer's bytes into the values a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/strings.h"

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }
    uint8_t byte() {
        if (rest_.empty()) return 0;
        uint8_t b = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // The bytes up to the next NUL (or the end), read as UTF-8.
    std::u16string text() {
        size_t end = rest_.find('\0');
        std::string_view part = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        return automation::from_utf8(part);
    }
    // The bytes up to the next NUL, each one a character code 0 to 255.
    std::u16string codes() {
        size_t end = rest_.find('\0');
        std::string_view part = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        std::u16string out;
        for (char c : part) out += automation::Chr(static_cast<uint8_t>(c));
        return out;
    }

private:
    std::string_view rest_;
};

}  // namespace fuzz
