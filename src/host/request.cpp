/*
 * Answers a page's reads of the form, query string, server variables and cookies. Each collection
 * holds three parallel vectors in which one index stands for one distinct name. Request fills
 * three collections when it is built and the cookies from the HTTP_COOKIE variable at first use. A
 * property read without an index gives the collection itself; with one it gives a value, by
 * position for a number and by name otherwise. The functions at the end describe both classes to
 * the component binder.
 */
#include "host/request.h"

#include <algorithm>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"
#include "component/binder.h"
#include "host/cookies.h"

namespace host {

RequestCollection::RequestCollection(std::u16string name, const RequestData::Pairs& pairs) : name_(std::move(name)) {
    add_all(pairs);
}

RequestCollection::RequestCollection(std::u16string name, const std::map<std::u16string, std::u16string>& pairs)
    : name_(std::move(name)) {
    add_all(pairs);
}

// Serves the pair list and the map alike. A map is walked in key order, so for server variables
// the first-seen order is the sorted one. The reserved sizes are upper bounds, as repeated names
// share an entry.
template <class Pairs>
void RequestCollection::add_all(const Pairs& pairs) {
    keys_.reserve(pairs.size());
    names_.reserve(pairs.size());
    values_.reserve(pairs.size());
    for (const auto& [key, value] : pairs) add(key, value);
}

void RequestCollection::add(const std::u16string& key, const std::u16string& value) {
    // Names are matched by their folded form but kept as first written: "Color" = "red" followed
    // by "color" = "blue" leaves one entry, named "Color", with the value "red, blue". All three
    // vectors must grow together, or the indexes no longer agree.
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

Variant RequestCollection::Item(std::u16string_view name) const {
    auto at = std::find(keys_.begin(), keys_.end(), automation::fold_case(name));
    // Empty, not an empty text: this is how Request::Item tells a name that was not given from one
    // given without a value.
    if (at == keys_.end()) return {};
    return values_[static_cast<size_t>(at - keys_.begin())];
}

size_t RequestCollection::position_of(int32_t position) const {
    // With three names, positions 1 to 3 become indexes 0 to 2, while 0 and 4 raise the error. In
    // an empty collection every position is out of range.
    if (position < 1 || position > Count())
        automation::raise(automation::err::SubscriptOutOfRange, name_ + u": position " + automation::decimal(position) +
                                                                    u" is outside 1 to " +
                                                                    automation::decimal(Count()));
    return static_cast<size_t>(position - 1);
}

std::u16string RequestCollection::Key(int32_t position) const {
    return names_[position_of(position)];
}

Variant RequestCollection::ItemOf(const Variant& index) const {
    // The type decides, not the content: the number 2 is the second entry, the text "2" a field of
    // that name.
    if (index.is_numeric_type()) return values_[position_of(automation::CLng(index))];
    return Item(automation::CStr(index));
}

std::unique_ptr<automation::Enumerator> RequestCollection::Names() const {
    return std::make_unique<automation::VectorEnumerator>(std::vector<Variant>(names_.begin(), names_.end()));
}

// The collections copy the names and values, so data need not outlive the constructor.
Request::Request(const RequestData& data)
    : form_(std::make_shared<RequestCollection>(u"Form", data.form)),
      query_(std::make_shared<RequestCollection>(u"QueryString", data.query)),
      server_variables_(std::make_shared<RequestCollection>(u"ServerVariables", data.server_variables)) {}

Variant Request::collection_or_item(const std::shared_ptr<RequestCollection>& c, const Variant& index) {
    if (index.is_missing()) return Variant(component::wrap(c));
    return c->ItemOf(index);
}

Variant Request::Cookies(const Variant& index) const {
    // Built once and then reused, so each read of Request.Cookies works on the same collection.
    // Without a Cookie header it is an empty collection, not a missing one.
    if (!cookies_) {
        Variant header = server_variables_->Item(u"HTTP_COOKIE");
        cookies_ = std::make_shared<RequestCollection>(
            u"Cookies",
            header.is_string() ? parse_cookie_header(automation::to_utf8(header.as_string())) : RequestData::Pairs());
    }
    return collection_or_item(cookies_, index);
}

Variant Request::Item(const std::u16string& name) const {
    // The first collection that has the name wins, so a query field hides a form field of the same
    // name; their values are not joined. Cookies are not searched.
    for (const auto* c : {&query_, &form_, &server_variables_}) {
        Variant v = (*c)->Item(name);
        if (!v.is_empty()) return v;
    }
    return {};
}

namespace {

component::ClassBuilder<RequestCollection> describe_request_collection() {
    return std::move(component::ClassBuilder<RequestCollection>(u"RequestCollection")
                         .get(u"Item", &RequestCollection::ItemOf, {u"index"})
                         .get(u"Count", &RequestCollection::Count)
                         .get(u"Key", &RequestCollection::Key, {u"position"})
                         .default_member(u"Item")
                         .enumerate([](RequestCollection& c) { return c.Names(); }));
}

component::ClassBuilder<Request> describe_request() {
    using component::optional;
    // The optional index is what lets Request.Form and Request.Form("x") share one getter: when it
    // is left out, collection_or_item sees a missing value.
    return std::move(component::ClassBuilder<Request>(u"Request")
                         .get(u"Form", &Request::Form, {optional(u"index")})
                         .get(u"QueryString", &Request::QueryString, {optional(u"index")})
                         .get(u"ServerVariables", &Request::ServerVariables, {optional(u"index")})
                         .get(u"Cookies", &Request::Cookies, {optional(u"index")})
                         .get(u"Item", &Request::Item, {u"name"})
                         .default_member(u"Item"));
}

TAMBERLO257_BIND(RequestCollection, describe_request_collection);
TAMBERLO257_BIND(Request, describe_request);

}  // namespace

}  // namespace host
