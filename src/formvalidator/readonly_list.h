// The read-only and hidden values a rendered form was given, in registration order. Names are cut
// to 255 characters and values to 8000; the list holds at most 32767 entries (a 16-bit count).
#pragma once

#include <string>
#include <vector>

namespace formvalidator {

struct ReadonlyEntry {
    std::u16string name;
    std::u16string value;
    bool operator==(const ReadonlyEntry&) const = default;
};

class ReadonlyList {
public:
    static constexpr size_t max_name = 255;
    static constexpr size_t max_value = 8000;

    // Error 6 (overflow) for the 32768th entry; the entries before it stay as they are.
    void Add(std::u16string_view name, std::u16string_view value);
    // Deletes the first entry with exactly this name and value; nothing when there is none.
    void Remove(std::u16string_view name, std::u16string_view value);
    void Clear() { entries_.clear(); }

    const std::vector<ReadonlyEntry>& entries() const { return entries_; }

private:
    std::vector<ReadonlyEntry> entries_;
};

}  // namespace formvalidator
