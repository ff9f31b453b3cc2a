#include "automation/collection.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"

namespace automation {

void Collection::Add(Variant item, std::optional<std::u16string> key) {
    if (key) {
        std::u16string folded = fold_case(*key);
        if (keys_.count(folded)) raise(err::DuplicateKey, u"the key '" + *key + u"' is already in the collection");
        keys_.emplace(folded, items_.size());
        items_.push_back({std::move(item), std::move(folded)});
    } else {
        items_.push_back({std::move(item), std::nullopt});
    }
}

bool Collection::Contains(std::u16string_view key) const {
    return keys_.count(fold_case(key)) != 0;
}

size_t Collection::position_of(const Variant& index) const {
    if (index.is_string()) {
        auto it = keys_.find(fold_case(index.as_string()));
        if (it == keys_.end()) raise(err::InvalidCall, u"the collection has no key '" + index.as_string() + u"'");
        return it->second;
    }
    int32_t position = CLng(index);
    if (position < 1 || position > Count())
        raise(err::SubscriptOutOfRange, u"position " + decimal(position) + u" is outside 1 to " + decimal(Count()));
    return static_cast<size_t>(position - 1);
}

const Variant& Collection::Item(const Variant& index) const {
    return items_[position_of(index)].item;
}

void Collection::Remove(const Variant& index) {
    size_t at = position_of(index);
    items_.erase(items_.begin() + static_cast<ptrdiff_t>(at));
    reindex();
}

void Collection::reindex() {
    keys_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].key) keys_.emplace(*items_[i].key, i);
}

MemberFlags Collection::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item") || is_member(m, u"Count")) return {true, true, false};
    if (is_member(m, u"Add") || is_member(m, u"Remove")) return {true, false, false};
    return {};
}

Variant Collection::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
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
    std::vector<Variant> values;
    values.reserve(items_.size());
    for (const auto& e : items_) values.push_back(e.item);
    return std::make_unique<VectorEnumerator>(std::move(values));
}

}  // namespace automation
