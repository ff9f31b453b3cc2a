// Creates objects by registered name (case-insensitive), as the platform's CreateObject does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace automation {

class Factory {
public:
    using Creator = std::function<Object()>;

    static Factory& instance();

    // Registers a name; registering a name again replaces its creator.
    void add(std::u16string name, Creator creator);
    // Error 429 for a name nobody registered.
    Object create(std::u16string_view name) const;
    bool has(std::u16string_view name) const;
    std::vector<std::u16string> names() const;

private:
    struct Entry {
        std::u16string name, key;
        Creator creator;
    };
    const Entry* find(std::u16string_view name) const;
    std::vector<Entry> entries_;
};

}  // namespace automation
