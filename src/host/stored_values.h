// Named values a page keeps beyond its request (Session, Application): the kinds of value that may
// be kept, their text form for the session table, and the Contents collection pages reach them by.
//
//   X.Contents("k"), X.Contents.k          the value of k (undefined when not set)
//   X.Contents.k = v                       sets k; undefined removes it
//   X.Contents.Count, .Key(i), .Remove(k), .RemoveAll(), new Enumerator(X.Contents) over the names
//
// Names compare without regard to letter case and keep the order they were first set in. Only
// strings, numbers, booleans, dates and null can be kept: objects (components, arrays, JavaScript
// objects) belong to the request that made them, so keeping one is error 13 naming the value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace host {

using automation::Variant;

// Ordered, case-insensitive named values.
class NamedValues {
public:
    // Empty when the name is not set.
    Variant get(std::u16string_view name) const;
    // Empty removes the name. Error 13 for a value that cannot be kept (what names it).
    void set(std::u16string_view name, const Variant& value, std::u16string_view what);
    bool remove(std::u16string_view name);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::u16string& name_at(size_t index) const { return entries_[index].name; }
    const Variant& value_at(size_t index) const { return entries_[index].value; }

    // The values as JSON text, and back (error 13 for text that is not such a list).
    std::string to_text() const;
    static NamedValues from_text(std::string_view text);

private:
    struct Entry {
        std::u16string name;
        std::u16string folded;
        Variant value;
    };
    std::vector<Entry> entries_;
};

// Where a Contents collection reads and writes: a session's values or the application's.
class ValueStore {
public:
    virtual ~ValueStore() = default;
    virtual Variant get(std::u16string_view name) = 0;
    virtual void set(std::u16string_view name, const Variant& value) = 0;
    virtual void remove(std::u16string_view name) = 0;
    virtual void clear() = 0;
    // The names and their count, as they are now.
    virtual std::vector<std::u16string> names() = 0;
};

// The Contents collection over a store; owner names it in errors ("Session", "Application").
automation::Object new_contents(std::shared_ptr<ValueStore> store, std::u16string owner);

}  // namespace host
