/*
 * Keeps name and value pairs in a vector in which equal pairs remain separate entries: Add appends
 * without searching, and Remove takes out one per call.
 */
#include "formvalidator/readonly_list.h"

#include <algorithm>

#include "automation/checked.h"

namespace formvalidator {

void ReadonlyList::Add(std::u16string_view name, std::u16string_view value) {
    automation::count16(entries_.size() + 1);  // raises before anything changes
    entries_.push_back({std::u16string(name.substr(0, max_name)), std::u16string(value.substr(0, max_value))});
}

void ReadonlyList::Remove(std::u16string_view name, std::u16string_view value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const ReadonlyEntry& e) { return e.name == name && e.value == value; });
    // erase() must not be given end(), hence the test; later entries move up and keep their order.
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace formvalidator
