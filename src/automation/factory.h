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

    // Registers a name; registering a name again replaces its creator. class_id is the class's fixed
    // identifier ("{...}") that self-registration records, empty for classes that have none.
    void add(std::u16string name, Creator creator, std::u16string class_id = {});
    // The same with the identifier read when it is first asked for (a class described on first use).
    using ClassIdSource = std::function<std::u16string()>;
    void add(std::u16string name, Creator creator, ClassIdSource class_id);
    // Error 429 for a name nobody registered.
    Object create(std::u16string_view name) const;
    bool has(std::u16string_view name) const;
    std::vector<std::u16string> names() const;
    // The class identifier registered with a name; empty when it has none or the name is unknown.
    std::u16string class_id(std::u16string_view name) const;

private:
    struct Entry {
        std::u16string name, key;
        Creator creator;
        ClassIdSource class_id;
    };
    const Entry* find(std::u16string_view name) const;
    std::vector<Entry> entries_;
};

}  // namespace automation
