#include "host/request.h"

#include <algorithm>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"

namespace host {

using automation::CallKind;
using automation::is_member;

namespace {

RequestData::Pairs to_pairs(const std::map<std::u16string, std::u16string>& map) {
    return RequestData::Pairs(map.begin(), map.end());
}

}  // namespace

RequestCollection::RequestCollection(std::u16string name, const RequestData::Pairs& pairs) : name_(std::move(name)) {
    for (const auto& [key, value] : pairs) {
        std::u16string folded = automation::fold_case(key);
        auto at = std::find(keys_.begin(), keys_.end(), folded);
        if (at == keys_.end()) {
            keys_.push_back(std::move(folded));
            names_.push_back(key);
            values_.push_back(value);
        } else {
            values_[static_cast<size_t>(at - keys_.begin())] += u", " + value;
        }
    }
}

Variant RequestCollection::Item(std::u16string_view name) const {
    auto at = std::find(keys_.begin(), keys_.end(), automation::fold_case(name));
    if (at == keys_.end()) return {};
    return values_[static_cast<size_t>(at - keys_.begin())];
}

size_t RequestCollection::position_of(int32_t position) const {
    if (position < 1 || position > Count())
        automation::raise(automation::err::SubscriptOutOfRange, name_ + u": position " + automation::decimal(position) +
                                                                    u" is outside 1 to " +
                                                                    automation::decimal(Count()));
    return static_cast<size_t>(position - 1);
}

const std::u16string& RequestCollection::Key(int32_t position) const {
    return names_[position_of(position)];
}

// A text names a field; a number is a position.
Variant RequestCollection::item_of(const Variant& index) const {
    if (index.is_numeric_type()) return values_[position_of(automation::CLng(index))];
    return Item(automation::CStr(index));
}

automation::MemberFlags RequestCollection::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item") || is_member(m, u"Count") || is_member(m, u"Key"))
        return {true, true, false};
    return {};
}

Variant RequestCollection::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind != CallKind::PropertyPut) {
        if (m.empty() || is_member(m, u"Item")) {
            automation::check_arguments(name_ + u".Item", args, 1, 1);
            return item_of(args[0]);
        }
        if (is_member(m, u"Count")) {
            automation::check_arguments(name_ + u".Count", args, 0, 0);
            return Count();
        }
        if (is_member(m, u"Key")) {
            automation::check_arguments(name_ + u".Key", args, 1, 1);
            return Key(automation::CLng(args[0]));
        }
    }
    automation::no_such_member(ClassName(), m);
}

std::unique_ptr<automation::Enumerator> RequestCollection::NewEnum() {
    return std::make_unique<automation::VectorEnumerator>(std::vector<Variant>(names_.begin(), names_.end()));
}

Request::Request(const RequestData& data)
    : form_(std::make_shared<RequestCollection>(u"Form", data.form)),
      query_(std::make_shared<RequestCollection>(u"QueryString", data.query)),
      server_variables_(std::make_shared<RequestCollection>(u"ServerVariables", to_pairs(data.server_variables))) {}

automation::MemberFlags Request::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Item") || is_member(m, u"Form") || is_member(m, u"QueryString") ||
        is_member(m, u"ServerVariables"))
        return {true, true, false};
    return {};
}

Variant Request::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind != CallKind::PropertyPut) {
        const std::shared_ptr<RequestCollection>* collection = nullptr;
        if (is_member(m, u"Form"))
            collection = &form_;
        else if (is_member(m, u"QueryString"))
            collection = &query_;
        else if (is_member(m, u"ServerVariables"))
            collection = &server_variables_;
        if (collection) {
            // Request.Form is the collection; Request.Form(name) is one of its values.
            if (args.empty()) return Variant(*collection);
            return (*collection)->Invoke(u"", kind, args);
        }
        if (m.empty() || is_member(m, u"Item")) {
            automation::check_arguments(u"Request.Item", args, 1, 1);
            std::u16string name = automation::CStr(args[0]);
            for (const auto* c : {&query_, &form_, &server_variables_}) {
                Variant v = (*c)->Item(name);
                if (!v.is_empty()) return v;
            }
            return {};
        }
    }
    automation::no_such_member(ClassName(), m);
}

}  // namespace host
