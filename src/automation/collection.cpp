/*
 * Makes the collection callable by member name. Member reports how a name may be used, Invoke
 * checks the argument count and forwards to the typed methods, and both must recognise the same
 * names.
 */
#include "automation/collection.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"

namespace automation {

MemberFlags Collection::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item") || is_member(m, u"Count")) return {true, true, false};
    if (is_member(m, u"Add") || is_member(m, u"Remove")) return {true, false, false};
    return {};
}

Variant Collection::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    // Assignments skip the whole block and end in no_such_member, so a stored item cannot be
    // replaced through a property.
    if (kind != CallKind::PropertyPut) {
        if (m.empty() || is_member(m, u"Item")) {
            check_arguments(u"Collection.Item", args, 1, 1);
            return Item(args[0]);
        }
        if (is_member(m, u"Count")) {
            check_arguments(u"Collection.Count", args, 0, 0);
            return Count();
        }
        if (is_member(m, u"Add")) {
            check_arguments(u"Collection.Add", args, 1, 2);
            std::optional<std::u16string> key;
            // The key is turned into text, so the number 5 becomes the key "5"; an omitted key
            // leaves the item reachable by position.
            if (args.size() > 1 && !args[1].is_missing()) key = CStr(args[1]);
            Add(args[0], std::move(key));
            return {};
        }
        if (is_member(m, u"Remove")) {
            check_arguments(u"Collection.Remove", args, 1, 1);
            Remove(args[0]);
            return {};
        }
    }
    no_such_member(ClassName(), m);
}

std::unique_ptr<Enumerator> Collection::NewEnum() {
    // The enumerator gets its own list, so adding or removing items during a loop does not disturb
    // it.
    std::vector<Variant> values;
    values.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) values.push_back(items_.at(i));
    return std::make_unique<VectorEnumerator>(std::move(values));
}

}  // namespace automation
