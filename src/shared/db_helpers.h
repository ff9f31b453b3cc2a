// The small database operations almost every component uses. An empty connection string stands
// for the thread's SharedConnectionString; a non-empty one replaces it first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/variant.h"
#include "database/database.h"
#include "shared/module_state.h"

namespace automation {
class Dictionary;
}

namespace shared {

using automation::Variant;

void ExecuteSql(const std::u16string& sql, const std::u16string& connection_string = {});
// Trimmed text of the first field of the first row, or boolean false.
Variant GetSingleValue(const std::u16string& sql, const std::u16string& connection_string = {});
// As GetSingleValue with "" in place of false.
Variant LookupValue(const std::u16string& sql, const std::u16string& connection_string = {});
// The identity of the new row, or boolean false when the insert fails; a text longer than its
// column is raised (error 8152), not turned into false.
Variant InsertAndGetIdentity(const std::u16string& sql, const std::u16string& connection_string = {});
// Type 1 Integer, 2 Date, 3 text, 4 Boolean, other: unchanged.
Variant GetConfigSetting(const std::u16string& name, int16_t type);

// The one way a component opens the shared connection: the connection string rule (a non-empty
// argument becomes the thread's SharedConnectionString), then a connection on it, which joins the
// thread's open unit of work.
db::Connection OpenConnection(const std::u16string& connection_string);
// This thread's own connection: one on its SharedConnectionString, joining its open unit of work.
db::Connection OpenConnection();

// An item found in a page-supplied dictionary: in place in the platform's own Dictionary (labels
// are read this way hundreds of times per form, so they are not copied), by value from any other
// object. Valid while the dictionary is unchanged.
class DictionaryItem {
public:
    DictionaryItem() = default;
    explicit DictionaryItem(const Variant* in_place) : in_place_(in_place) {}
    explicit DictionaryItem(Variant read) : read_(std::move(read)), in_place_(&*read_) {}
    DictionaryItem(const DictionaryItem&) = delete;
    DictionaryItem& operator=(const DictionaryItem&) = delete;
    explicit operator bool() const { return in_place_ != nullptr; }
    const Variant& operator*() const { return *in_place_; }
    const Variant* operator->() const { return in_place_; }

private:
    std::optional<Variant> read_;
    const Variant* in_place_ = nullptr;
};

// A page-supplied dictionary read through its three operations (Count, Exists, Item; absent
// behaves as empty). The platform's own Dictionary is recognised once, when the reader is made, and
// read in place: a long list looks up hundreds of keys in one dictionary.
class DictionaryReader {
public:
    explicit DictionaryReader(automation::Object dictionary);
    // The item of key; nothing when the dictionary is absent, empty or without the key.
    DictionaryItem find(std::u16string_view key) const;

private:
    automation::Object dictionary_;
    const automation::Dictionary* platform_ = nullptr;
};

// The item of key in a page-supplied dictionary, as DictionaryReader(dictionary).find(key).
DictionaryItem dictionary_entry(const automation::Object& dictionary, std::u16string_view key);

}  // namespace shared
