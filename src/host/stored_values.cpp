/*
 * Holds named values in order, turns them into JSON text and back, and presents a ValueStore to
 * scripts as a collection. A value enters NamedValues through set(), from a caller or from
 * from_text(), so both ways apply the same check and the same folding of names. The collection
 * keeps no values of its own: it translates member names, positions and arguments into calls on
 * the store, and so shows the store's state at the time of each call.
 */
#include "host/stored_values.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"

namespace host {

namespace {

using automation::CallKind;
using automation::is_member;
using automation::VarType;
using Json = nlohmann::json;

// The value as kept, or Empty for one that removes the name.
Variant keepable(const Variant& value, std::u16string_view what) {
    switch (value.type()) {
        case VarType::Empty:
        // An omitted argument counts as undefined: set() then removes the name.
        case VarType::Missing: return {};
        case VarType::Double:
            // JSON has no form for NaN or infinity; dump() would write null, and the value would
            // silently come back as another kind.
            if (!std::isfinite(value.as_double()))
                automation::raise(automation::err::TypeMismatch,
                                  std::u16string(what) + u" cannot keep a number that is not finite");
            return value;
        case VarType::Object:
            automation::raise(automation::err::TypeMismatch,
                              std::u16string(what) +
                                  u" cannot keep an object (a component, an array or a JavaScript object); keep "
                                  u"strings, numbers, booleans, dates or null");
        default: return value;
    }
}

Json to_json(const Variant& value) {
    switch (value.type()) {
        case VarType::Null: return nullptr;
        case VarType::Boolean: return value.as_bool();
        case VarType::Byte: return value.as_byte();
        case VarType::Integer: return value.as_integer();
        case VarType::Long: return value.as_long();
        case VarType::Double: return value.as_double();
        // The wrapping object tells a date from a plain number when the text is read: serial
        // 45000.5 becomes {"date":45000.5}, and from_json() looks for that member.
        case VarType::Date: return Json{{"date", value.as_date().serial}};
        case VarType::String: return automation::to_utf8(value.as_string());
        default: return nullptr;  // not kept: keepable() refused it
    }
}

[[noreturn]] void not_a_list() {
    automation::raise(automation::err::TypeMismatch, u"the stored values are not a list of names and values");
}

Variant from_json(const Json& j) {
    switch (j.type()) {
        // Null is a value of its own, not Empty, so a name kept with null survives the way through
        // set().
        case Json::value_t::null: return Variant::null();
        case Json::value_t::boolean: return Variant(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            const int64_t n = j.get<int64_t>();
            // The width of the number is not in the text: a kept Byte 5 comes back as a 32-bit 5,
            // and 3000000000, too large for that, as a Double.
            if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<int32_t>(n));
            return Variant(static_cast<double>(n));
        }
        // A whole Double stays a Double, because dump() writes 5.0 with its fraction and the
        // parser then reports a float.
        case Json::value_t::number_float: return Variant(j.get<double>());
        case Json::value_t::string: return Variant(automation::from_utf8(j.get<std::string>()));
        case Json::value_t::object:
            if (j.contains("date") && j["date"].is_number()) return Variant(automation::Date{j["date"].get<double>()});
            break;
        default: break;
    }
    not_a_list();
}

}  // namespace

Variant NamedValues::get(std::u16string_view name) const {
    // Entries carry their folded name, so only the name asked for is folded here; the search
    // itself runs through the entries one by one.
    const std::u16string folded = automation::fold_case(name);
    for (const Entry& e : entries_)
        if (e.folded == folded) return e.value;
    return {};
}

void NamedValues::set(std::u16string_view name, const Variant& value, std::u16string_view what) {
    // Checked before anything is changed, so a refused value leaves the old one in place.
    Variant kept = keepable(value, what);
    if (kept.is_empty()) {
        remove(name);
        return;
    }
    std::u16string folded = automation::fold_case(name);
    for (Entry& e : entries_) {
        if (e.folded == folded) {
            // Only the value changes: setting "Cart" and then "CART" leaves one entry, still
            // spelled "Cart" and at its first position.
            e.value = std::move(kept);
            return;
        }
    }
    entries_.push_back({std::u16string(name), std::move(folded), std::move(kept)});
}

bool NamedValues::remove(std::u16string_view name) {
    const std::u16string folded = automation::fold_case(name);
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.folded == folded; });
    if (at == entries_.end()) return false;
    // Later entries move down by one, so an index used with name_at() or value_at() no longer fits
    // after a removal. A name set again later goes to the end.
    entries_.erase(at);
    return true;
}

std::string NamedValues::to_text() const {
    Json list = Json::array();
    // Pairs in an array, as in [["Cart",3],["User","x"]], keep the order of the entries; a JSON
    // object of this library would sort the names.
    for (const Entry& e : entries_) list.push_back(Json::array({automation::to_utf8(e.name), to_json(e.value)}));
    return list.dump();
}

NamedValues NamedValues::from_text(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which is no array, so it
    // ends in the same error 13 as well-formed text of the wrong shape.
    Json list = Json::parse(text, nullptr, false);
    if (!list.is_array()) not_a_list();
    NamedValues values;
    for (const Json& pair : list) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) not_a_list();
        values.set(automation::from_utf8(pair[0].get<std::string>()), from_json(pair[1]), u"");
    }
    return values;
}

namespace {

// Shares ownership of the store, so a script that holds on to the collection keeps the store alive
// too.
class Contents final : public automation::Dispatch {
public:
    Contents(std::shared_ptr<ValueStore> store, std::u16string owner)
        : store_(std::move(store)), owner_(std::move(owner)) {}

    std::u16string ClassName() const override { return u"Contents"; }

    automation::MemberFlags Member(std::u16string_view m) const override {
        if (m.empty() || is_member(m, u"Item")) return {true, true, true};
        // A value named like a member is set with Contents.Count = v and read with X("Count").
        if (is_member(m, u"Count") || is_member(m, u"Key")) return {false, true, true};
        if (is_member(m, u"Remove") || is_member(m, u"RemoveAll")) return {true, false, false};
        // The engine's own conversions are not values of the collection.
        if (m == u"toString" || m == u"valueOf") return {};
        return {false, true, true};  // Contents.name reads and sets the value of name
    }

    Variant Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) override {
        const std::u16string label = owner_ + u".Contents";
        if (m.empty() || is_member(m, u"Item")) {
            if (kind == CallKind::PropertyPut) {
                // An indexed assignment brings the key first and the new value last. The key is
                // taken as a name even when it is a number: Contents(1) = v sets the name "1".
                automation::check_arguments(label, args, 2, 2);
                store_->set(automation::CStr(args[0]), args[1]);
                return {};
            }
            automation::check_arguments(label, args, 1, 1);
            // When reading, a number is a position and a text is a name: Contents(2) gives the
            // second value, Contents("2") the value named "2". A position out of range raises an
            // error, an unknown name does not.
            if (args[0].is_numeric_type()) return store_->get(key_at(automation::CLng(args[0])));
            return store_->get(automation::CStr(args[0]));
        }
        // Must come before the member names below: Contents.Count = 5 stores a value named Count,
        // while Contents.Count goes on giving the number of names.
        if (kind == CallKind::PropertyPut) {
            automation::check_arguments(label, args, 1, 1);
            store_->set(m, args[0]);
            return {};
        }
        if (is_member(m, u"Count")) return Variant(static_cast<int32_t>(store_->names().size()));
        if (is_member(m, u"Key")) {
            automation::check_arguments(label + u".Key", args, 1, 1);
            return key_at(automation::CLng(args[0]));
        }
        if (is_member(m, u"Remove")) {
            automation::check_arguments(label + u".Remove", args, 1, 1);
            store_->remove(automation::CStr(args[0]));
            return {};
        }
        if (is_member(m, u"RemoveAll")) {
            store_->clear();
            return {};
        }
        automation::check_arguments(label + u"." + std::u16string(m), args, 0, 0);
        return store_->get(m);
    }

    std::unique_ptr<automation::Enumerator> NewEnum() override {
        // The names are copied when the enumeration starts, so a loop that removes values as it
        // goes still visits each name it began with.
        std::vector<std::u16string> names = store_->names();
        return std::make_unique<automation::VectorEnumerator>(std::vector<Variant>(names.begin(), names.end()));
    }

private:
    std::u16string key_at(int32_t position) const {
        std::vector<std::u16string> names = store_->names();
        // Positions start at 1: with three names, 3 gives names[2], while 0 and 4 raise the error.
        // The sign is tested before the cast, which would turn a negative position into a huge
        // one.
        if (position < 1 || static_cast<size_t>(position) > names.size())
            automation::raise(automation::err::SubscriptOutOfRange,
                              owner_ + u".Contents: position " + automation::decimal(position) + u" is outside 1 to " +
                                  automation::decimal(static_cast<int32_t>(names.size())));
        return names[static_cast<size_t>(position - 1)];
    }

    std::shared_ptr<ValueStore> store_;
    std::u16string owner_;
};

}  // namespace

automation::Object new_contents(std::shared_ptr<ValueStore> store, std::u16string owner) {
    return std::make_shared<Contents>(std::move(store), std::move(owner));
}

}  // namespace host
