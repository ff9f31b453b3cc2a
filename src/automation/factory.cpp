/*
 * Keeps one shared table of creator functions under case-folded names and makes objects from it on
 * request. Adding a name folds it and either updates the entry with that key or appends a new one;
 * create, has and class_id all go through the same linear find, which folds its argument the same
 * way.
 */
#include "automation/factory.h"

#include "automation/error.h"
#include "automation/strings.h"

namespace automation {

Factory& Factory::instance() {
    static Factory factory;
    return factory;
}

void Factory::add(std::u16string name, Creator creator, std::u16string class_id) {
    // Wrapping the fixed text in a callable lets both forms share one entry type and one
    // registration path.
    add(std::move(name), std::move(creator), [id = std::move(class_id)] { return id; });
}

void Factory::add(std::u16string name, Creator creator, ClassIdSource class_id) {
    std::u16string key = fold_case(name);
    // A name added again keeps its position and the spelling first given, so names() does not
    // change.
    for (auto& e : entries_)
        if (e.key == key) {
            e.creator = std::move(creator);
            e.class_id = std::move(class_id);
            return;
        }
    entries_.push_back({std::move(name), std::move(key), std::move(creator), std::move(class_id)});
}

const Factory::Entry* Factory::find(std::u16string_view name) const {
    std::u16string key = fold_case(name);
    for (const auto& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

Object Factory::create(std::u16string_view name) const {
    const Entry* e = find(name);
    if (!e)
        raise(err::CannotCreateObject, u"no class is registered as '" + std::u16string(name) + u"'",
              std::u16string(name));
    return e->creator();
}

bool Factory::has(std::u16string_view name) const {
    return find(name) != nullptr;
}

std::vector<std::u16string> Factory::names() const {
    std::vector<std::u16string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

std::u16string Factory::class_id(std::u16string_view name) const {
    const Entry* e = find(name);
    // Calling an empty std::function would throw, so a missing source reads as an empty
    // identifier.
    return e && e->class_id ? e->class_id() : std::u16string();
}

}  // namespace automation
