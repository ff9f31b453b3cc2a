// The platform's keyed ordered collection: items in insertion order, 1-based positions, optional
// case-insensitive text keys. Errors: 457 for a key already used, 5 for a key not present, 9 for a
// position out of range.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/dispatch.h"

namespace automation {

class Collection final : public Dispatch {
public:
    void Add(Variant item, std::optional<std::u16string> key = std::nullopt);
    // By position (a number) or by key (a text).
    const Variant& Item(const Variant& index) const;
    void Remove(const Variant& index);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool Contains(std::u16string_view key) const;

    std::u16string ClassName() const override { return u"Collection"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;
    std::unique_ptr<Enumerator> NewEnum() override;

private:
    size_t position_of(const Variant& index) const;
    void reindex();
    struct Entry {
        Variant item;
        std::optional<std::u16string> key;  // folded
    };
    std::vector<Entry> items_;
    std::unordered_map<std::u16string, size_t> keys_;  // folded key -> 0-based position
};

}  // namespace automation
