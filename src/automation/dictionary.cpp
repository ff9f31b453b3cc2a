/*
 * Keeps key and item pairs in a vector in the order they were added, beside a hash table that maps
 * text keys to vector positions. Add, Item and SetItem look a key up first and append it only when
 * it is absent, so no key is stored twice. The table holds positions, not pointers, so it survives
 * growth of the vector but has to be rebuilt when an entry is removed. Invoke reaches the same
 * methods by name and hands out Keys and Items wrapped in a VariantArray.
 */
#include "automation/dictionary.h"

#include <algorithm>
#include <functional>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"

namespace automation {

namespace {

// Numbers compare by value whatever their type; texts compare exactly (case-sensitive).
bool same_key(const Variant& a, const Variant& b) {
    // Both sides go through CDbl, so an Integer 1 and a Double 1.0 are one key, while the text "1"
    // is another.
    if (a.is_numeric_type() && b.is_numeric_type()) return CDbl(a) == CDbl(b);
    return a == b;
}

void check_key(const Variant& key) {
    if (key.is_missing()) raise(err::ArgumentNotOptional, u"Dictionary: a key is required");
}

}  // namespace

// A text key goes through the index, whose not-found position, entries_.size(), becomes end();
// other keys cost a walk over the entries.
std::vector<std::pair<Variant, Variant>>::const_iterator Dictionary::find(const Variant& key) const {
    if (key.is_string()) return entries_.begin() + static_cast<ptrdiff_t>(text_position(key.as_string()));
    return std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return same_key(e.first, key); });
}

void Dictionary::append(const Variant& key, Variant item) {
    if (!key.is_string()) {
        entries_.emplace_back(key, std::move(item));
        return;
    }
    // Room first, so that an entry is never left out of the index.
    if ((text_keys_ + 1) * 2 > text_slots_.size()) reindex(text_keys_ + 1);
    // If this throws, the table is merely larger than needed; once it succeeds, index_text cannot
    // throw, so vector and index stay in step.
    entries_.emplace_back(key, std::move(item));
    index_text(entries_.size() - 1);
}

// The argument only sets the size: 9 keys need 18 slots, so 16 doubles to 32. The member
// text_keys_ restarts at 0 because index_text counts each key again.
void Dictionary::reindex(size_t text_keys) {
    size_t slots = 16;
    while (slots < text_keys * 2) slots *= 2;
    text_slots_.assign(slots, TextSlot{});
    text_keys_ = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.is_string()) index_text(i);
}

// Linear probing: with 16 slots the mask is 15, so hash 35 starts at slot 3 and tries 4 next if
// that is taken, wrapping from 15 to 0. The loop ends only because append and reindex keep at
// least half the slots free.
void Dictionary::index_text(size_t position) noexcept {
    const size_t hash = std::hash<std::u16string_view>{}(entries_[position].first.as_string());
    const size_t mask = text_slots_.size() - 1;
    size_t slot = hash & mask;
    while (text_slots_[slot].position_plus_one != 0) slot = (slot + 1) & mask;
    text_slots_[slot] = {hash, position + 1};
    ++text_keys_;
}

void Dictionary::Add(const Variant& key, Variant item) {
    check_key(key);
    if (find(key) != entries_.end())
        raise(err::DuplicateKey, u"the key '" + CStr(key) + u"' is already in the dictionary");
    append(key, std::move(item));
}

bool Dictionary::Exists(const Variant& key) const {
    return find(key) != entries_.end();
}

// The pointer refers into entries_, so it is good only until an entry is added or removed.
const Variant* Dictionary::Find(const Variant& key) const {
    auto it = find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const Variant* Dictionary::FindText(std::u16string_view key) const {
    const size_t at = text_position(key);
    return at == entries_.size() ? nullptr : &entries_[at].second;
}

size_t Dictionary::text_position(std::u16string_view key) const {
    if (text_slots_.empty()) return entries_.size();
    const size_t hash = std::hash<std::u16string_view>{}(key);
    const size_t mask = text_slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const TextSlot& s = text_slots_[slot];
        // A free slot ends the probe, since index_text would have put the key there. Texts are
        // compared only when the full hashes agree.
        if (s.position_plus_one == 0) return entries_.size();
        if (s.hash == hash && entries_[s.position_plus_one - 1].first.as_string() == key)
            return s.position_plus_one - 1;
    }
}

Variant Dictionary::Item(const Variant& key) {
    check_key(key);
    if (const Variant* v = Find(key)) return *v;
    append(key, Variant());
    return {};
}

// Replacing keeps the entry's place and its stored key: setting 1.0 over an Integer 1 leaves the
// Integer.
void Dictionary::SetItem(const Variant& key, Variant item) {
    check_key(key);
    auto it = find(key);
    if (it == entries_.end())
        append(key, std::move(item));
    else
        entries_[static_cast<size_t>(it - entries_.begin())].second = std::move(item);
}

std::vector<Variant> Dictionary::Keys() const {
    std::vector<Variant> out;
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

std::vector<Variant> Dictionary::Items() const {
    std::vector<Variant> out;
    for (const auto& e : entries_) out.push_back(e.second);
    return out;
}

void Dictionary::Remove(const Variant& key) {
    auto it = find(key);
    if (it == entries_.end()) raise(err::InvalidCall, u"the dictionary has no key '" + CStr(key) + u"'");
    // Read before the erase, after which the iterator is no longer valid.
    const bool text = it->first.is_string();
    entries_.erase(it);
    // Later entries moved up one place.
    reindex(text_keys_ - (text ? 1 : 0));
}

void Dictionary::RemoveAll() {
    entries_.clear();
    // With no slots left, text_position reports a text absent at once, and the next text key makes
    // a new table.
    text_slots_.clear();
    text_keys_ = 0;
}

MemberFlags Dictionary::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item")) return {true, true, true};
    if (is_member(m, u"Count") || is_member(m, u"Keys") || is_member(m, u"Items")) return {true, true, false};
    if (is_member(m, u"Add") || is_member(m, u"Exists") || is_member(m, u"Remove") || is_member(m, u"RemoveAll"))
        return {true, false, false};
    return {};
}

Variant Dictionary::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    const bool item = m.empty() || is_member(m, u"Item");
    // Only Item can be assigned, with the key first and the value last; a put to another name
    // falls through to no_such_member.
    if (kind == CallKind::PropertyPut) {
        if (item) {
            check_arguments(u"Dictionary.Item", args, 2, 2);
            SetItem(args[0], args[1]);
            return {};
        }
    } else if (item) {
        check_arguments(u"Dictionary.Item", args, 1, 1);
        return Item(args[0]);
    } else if (is_member(m, u"Count")) {
        check_arguments(u"Dictionary.Count", args, 0, 0);
        return Count();
    } else if (is_member(m, u"Add")) {
        check_arguments(u"Dictionary.Add", args, 2, 2);
        Add(args[0], args[1]);
        return {};
    } else if (is_member(m, u"Exists")) {
        check_arguments(u"Dictionary.Exists", args, 1, 1);
        return Exists(args[0]);
    } else if (is_member(m, u"Keys")) {
        check_arguments(u"Dictionary.Keys", args, 0, 0);
        return Variant(std::make_shared<VariantArray>(Keys()));
    } else if (is_member(m, u"Items")) {
        check_arguments(u"Dictionary.Items", args, 0, 0);
        return Variant(std::make_shared<VariantArray>(Items()));
    } else if (is_member(m, u"Remove")) {
        check_arguments(u"Dictionary.Remove", args, 1, 1);
        Remove(args[0]);
        return {};
    } else if (is_member(m, u"RemoveAll")) {
        check_arguments(u"Dictionary.RemoveAll", args, 0, 0);
        RemoveAll();
        return {};
    }
    no_such_member(ClassName(), m);
}

std::unique_ptr<Enumerator> Dictionary::NewEnum() {
    return std::make_unique<VectorEnumerator>(Keys());
}

// An array reads by 0-based index through its default member and has a Count.
MemberFlags VariantArray::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item") || is_member(m, u"Count")) return {true, true, false};
    return {};
}

Variant VariantArray::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind != CallKind::PropertyPut) {
        if (m.empty() || is_member(m, u"Item")) {
            check_arguments(u"array", args, 1, 1);
            // With 3 values, indexes 0 to 2 are accepted, while -1 and 3 raise the error.
            int32_t i = CLng(args[0]);
            if (i < 0 || static_cast<size_t>(i) >= values_.size())
                raise(err::SubscriptOutOfRange, u"index " + decimal(i) + u" is outside the array");
            return values_[static_cast<size_t>(i)];
        }
        if (is_member(m, u"Count")) return static_cast<int32_t>(values_.size());
    }
    no_such_member(ClassName(), m);
}

std::unique_ptr<Enumerator> VariantArray::NewEnum() {
    return std::make_unique<VectorEnumerator>(values_);
}

}  // namespace automation
