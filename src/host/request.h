// The request object pages and components read the posted form, the query string and the server
// variables through. The page host builds one per HTTP request from RequestData; tests build one
// directly.
//
//   Request.Form(name), Request.QueryString(name), Request.ServerVariables(name)
//       the value of a name; a name given several times reads as its values joined with ", ";
//       a name not given reads as Empty. Names compare without regard to letter case.
//   Request.Form.Count, Request.Form.Key(i), Request.Form(i)
//       the number of distinct names, the i-th name and its value (i from 1, first-seen order);
//       for-each over Request.Form walks the names.
//   Request.Cookies(name)
//       the value of a cookie the browser sent (see cookies.h); Request.Cookies is the collection.
//   Request(name)
//       the query string, then the form, then the server variables.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace host {

using automation::Variant;

// The data of one request, as decoded by the HTTP layer.
struct RequestData {
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
    Pairs form;                                                 // posted fields in posted order; a name may repeat
    Pairs query;                                                // query-string fields in order; a name may repeat
    std::map<std::u16string, std::u16string> server_variables;  // REMOTE_ADDR, REQUEST_METHOD, ...
    // The client reached the site over TLS: said by a trusted reverse proxy (X-Forwarded-Proto:
    // https); the host itself speaks plain HTTP. Server variable HTTPS is "on" or "off" to match.
    bool secure = false;
};

// Form, QueryString or ServerVariables: names with their values in first-seen order.
class RequestCollection {
public:
    RequestCollection(std::u16string name, const RequestData::Pairs& pairs);
    RequestCollection(std::u16string name, const std::map<std::u16string, std::u16string>& pairs);

    // The joined value of a name, or Empty when the name was not given.
    Variant Item(std::u16string_view name) const;
    // A text names a field; a number is a position (1-based, error 9 out of range).
    Variant ItemOf(const Variant& index) const;
    int32_t Count() const { return static_cast<int32_t>(names_.size()); }
    // 1-based; error 9 out of range.
    std::u16string Key(int32_t position) const;
    // The names, for for-each.
    std::unique_ptr<automation::Enumerator> Names() const;

    // "Form", "QueryString" or "ServerVariables".
    std::u16string ClassName() const { return name_; }

private:
    template <class Pairs>
    void add_all(const Pairs& pairs);
    void add(const std::u16string& key, const std::u16string& value);
    size_t position_of(int32_t position) const;
    std::u16string name_;
    std::vector<std::u16string> names_;   // as first given
    std::vector<std::u16string> keys_;    // the names case-folded, for lookups
    std::vector<std::u16string> values_;  // joined with ", "
};

class Request {
public:
    explicit Request(const RequestData& data);

    // Request.Form is the collection; Request.Form(index) is one of its values.
    Variant Form(const Variant& index) const { return collection_or_item(form_, index); }
    Variant QueryString(const Variant& index) const { return collection_or_item(query_, index); }
    Variant ServerVariables(const Variant& index) const { return collection_or_item(server_variables_, index); }
    // Read from the Cookie header when a page first asks.
    Variant Cookies(const Variant& index) const;
    // Request(name): the query string, then the form, then the server variables.
    Variant Item(const std::u16string& name) const;

private:
    static Variant collection_or_item(const std::shared_ptr<RequestCollection>& c, const Variant& index);
    std::shared_ptr<RequestCollection> form_, query_, server_variables_;
    mutable std::shared_ptr<RequestCollection> cookies_;
};

}  // namespace host
