// The for-each side of the bound container classes: their items wrapped as objects, in order.
#pragma once

#include <memory>
#include <vector>

#include "automation/keyed_list.h"
#include "automation/platform_members.h"
#include "component/binder.h"

namespace component {

template <class X>
std::vector<Variant> wrapped_items(const automation::KeyedList<std::shared_ptr<X>>& list) {
    std::vector<Variant> items;
    items.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) items.emplace_back(wrap(list.at(i)));
    return items;
}

// The walk of a container, for ClassBuilder::enumerate (which also gives its NewEnum property).
template <class X>
std::unique_ptr<automation::Enumerator> walk(const automation::KeyedList<std::shared_ptr<X>>& list) {
    return std::make_unique<automation::VectorEnumerator>(wrapped_items(list));
}

}  // namespace component
