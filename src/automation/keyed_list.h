// The keyed ordered list behind the platform's Collection and the typed containers of the
// components: items in insertion order, 1-based positions, optional case-insensitive text keys.
// An index is a Variant: a text selects by key, anything else is read as a position.
// Errors: 457 for a key already used, 5 for a key not present, 9 for a position out of range; each
// names the list ("the collection", "the report's page instances") and what was asked for.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "automation/variant.h"

namespace automation {

template <class Item>
class KeyedList {
public:
    explicit KeyedList(std::u16string name = u"the collection") : name_(std::move(name)) {}

    void add(Item item, std::optional<std::u16string> key = std::nullopt) {
        if (key) {
            std::u16string folded = fold_case(*key);
            if (keys_.count(folded)) raise(err::DuplicateKey, u"the key '" + *key + u"' is already in " + name_);
            keys_.emplace(folded, entries_.size());
            entries_.push_back({std::move(item), std::move(folded)});
        } else {
            entries_.push_back({std::move(item), std::nullopt});
        }
    }

    const Item& item(const Variant& index) const { return entries_[position_of(index)].item; }
    Item& item(const Variant& index) { return entries_[position_of(index)].item; }
    // 0-based, unchecked: for walking in order.
    const Item& at(size_t i) const { return entries_[i].item; }

    void remove(const Variant& index) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position_of(index)));
        keys_.clear();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key) keys_.emplace(*entries_[i].key, i);
    }

    bool contains_key(std::u16string_view key) const { return keys_.count(fold_case(key)) != 0; }
    // Whether item(index) would find something: a key present, or a position in range. Never raises.
    bool has(const Variant& index) const {
        if (index.is_string()) return contains_key(index.as_string());
        if (!index.is_numeric_type() && !index.is_empty()) return false;
        try {
            int32_t position = CLng(index);
            return position >= 1 && static_cast<size_t>(position) <= entries_.size();
        } catch (const Error&) {
            return false;  // a number beyond 32 bits is no position either
        }
    }

    size_t size() const { return entries_.size(); }
    const std::u16string& name() const { return name_; }

private:
    size_t position_of(const Variant& index) const {
        if (index.is_string()) {
            auto it = keys_.find(fold_case(index.as_string()));
            if (it == keys_.end())
                raise(err::InvalidCall, u"no item of " + name_ + u" has the key '" + index.as_string() + u"'");
            return it->second;
        }
        int32_t position = CLng(index);
        if (position < 1 || static_cast<size_t>(position) > entries_.size())
            raise(err::SubscriptOutOfRange, u"position " + decimal(position) + u" is outside 1 to " +
                                                decimal(static_cast<int64_t>(entries_.size())) + u" in " + name_);
        return static_cast<size_t>(position - 1);
    }

    struct Entry {
        Item item;
        std::optional<std::u16string> key;  // folded
    };
    std::u16string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, size_t> keys_;  // folded key -> 0-based position
};

}  // namespace automation
