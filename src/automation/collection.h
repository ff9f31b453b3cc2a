// The platform's keyed ordered collection: items in insertion order, 1-based positions, optional
// case-insensitive text keys. Errors: 457 for a key already used, 5 for a key not present, 9 for a
// position out of range.
#pragma once

#include <optional>
#include <string>

#include "automation/dispatch.h"
#include "automation/keyed_list.h"

namespace automation {

class Collection final : public Dispatch {
public:
    void Add(Variant item, std::optional<std::u16string> key = std::nullopt) {
        items_.add(std::move(item), std::move(key));
    }
    // By position (a number) or by key (a text).
    const Variant& Item(const Variant& index) const { return items_.item(index); }
    void Remove(const Variant& index) { items_.remove(index); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool Contains(std::u16string_view key) const { return items_.contains_key(key); }

    std::u16string ClassName() const override { return u"Collection"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;
    std::unique_ptr<Enumerator> NewEnum() override;

private:
    KeyedList<Variant> items_;
};

}  // namespace automation
