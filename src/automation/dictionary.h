// The scripting platform's Dictionary: insertion-ordered, case-sensitive keys of any simple type.
// Pages create it as "Scripting.Dictionary" and hand it to components.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"

namespace automation {

class Dictionary final : public Dispatch {
public:
    // Error 457 when the key is already present.
    void Add(const Variant& key, Variant item);
    bool Exists(const Variant& key) const;
    // Reading a key not present gives Empty (and, as the platform does, adds it).
    Variant Item(const Variant& key);
    // The item of a key, or nullptr; never adds.
    const Variant* Find(const Variant& key) const;
    // The item of a text key, or nullptr: the lookup of Find without making a Variant of the key.
    const Variant* FindText(std::u16string_view key) const;
    void SetItem(const Variant& key, Variant item);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    std::vector<Variant> Keys() const;
    std::vector<Variant> Items() const;
    // Error 5 when the key is not present.
    void Remove(const Variant& key);
    void RemoveAll();

    std::u16string ClassName() const override { return u"Dictionary"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;
    std::unique_ptr<Enumerator> NewEnum() override;

private:
    // Keys compare by type family and value: numbers by value, texts exactly.
    std::vector<std::pair<Variant, Variant>>::const_iterator find(const Variant& key) const;
    // The position of a text key, or Count() when it is not present.
    size_t text_position(std::u16string_view key) const;
    void append(const Variant& key, Variant item);
    // Every text key indexed anew, in a table of at least twice their number of slots.
    void reindex(size_t text_keys);
    // Enters the text key of entries_[position] in the index, which has a free slot for it.
    void index_text(size_t position) noexcept;
    std::vector<std::pair<Variant, Variant>> entries_;
    // The position of each text key: pages pass dictionaries of hundreds of labels, looked up once
    // per label. Texts only ever equal texts, so other keys are found by a walk. Open addressing
    // over a power-of-two table whose slots hold a key's hash and position (+1; 0 is a free slot),
    // the key read from its entry: a lookup hashes a view of the key and touches one slot and the
    // entry it names, and allocates nothing.
    struct TextSlot {
        size_t hash = 0;
        size_t position_plus_one = 0;
    };
    std::vector<TextSlot> text_slots_;
    size_t text_keys_ = 0;
};

// An array of values as a collection object (what Keys and Items return to a page).
class VariantArray final : public Dispatch {
public:
    explicit VariantArray(std::vector<Variant> values) : values_(std::move(values)) {}
    const std::vector<Variant>& values() const { return values_; }
    std::u16string ClassName() const override { return u"Variant()"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;
    std::unique_ptr<Enumerator> NewEnum() override;

private:
    std::vector<Variant> values_;
};

}  // namespace automation
