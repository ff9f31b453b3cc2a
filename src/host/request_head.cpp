/*
 * Turns a parsed HTTP head into what the site works with. framing_refusal judges whether
 * Transfer-Encoding leaves the end of the body clear and gives the status to refuse with, or
 * nothing. site_request copies the method, target and content fields into a SiteRequest, and
 * add_client_fields then completes that same object with the client's address, the secure flag and
 * the server variables.
 */
#include "host/request_head.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>

#include "host/form_data.h"

namespace host {

namespace http = boost::beast::http;

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A token of RFC 9110: visible characters but separators.
bool is_token(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::string_view("\"(),/:;<=>?@[\\]{}").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// The values of every field of one name, joined as a list.
template <typename Name>
std::string joined(const http::request_header<>& head, Name name) {
    // A list split over several fields reads the same as one field: "gzip" and "chunked" sent
    // apart become "gzip, chunked".
    std::string all;
    for (auto [at, end] = head.equal_range(name); at != end; ++at) {
        if (!all.empty()) all += ", ";
        all.append(at->value().data(), at->value().size());
    }
    return all;
}

}  // namespace

std::optional<Refusal> framing_refusal(const http::request_header<>& head) {
    if (head.find(http::field::transfer_encoding) == head.end()) return std::nullopt;
    const Refusal bad{400, "Bad Request"};
    // Version 11 is HTTP/1.1, the first to define Transfer-Encoding. Beside a Content-Length the
    // head would state the body's end in two ways, and two readers could choose differently.
    if (head.version() < 11 || head.find(http::field::content_length) != head.end()) return bad;
    std::string codings = joined(head, http::field::transfer_encoding);
    std::string_view rest = codings;
    bool chunked_seen = false, other_seen = false;
    // "chunked" alone is accepted and "gzip, chunked" gives 501, as the framing is clear but the
    // coding is not handled. "gzip" alone and "chunked, gzip" give 400, and so does "chunked,"
    // because the empty part after the comma is no token.
    for (;;) {
        size_t comma = rest.find(',');
        std::string_view coding = trimmed(rest.substr(0, comma));
        if (!is_token(coding) || chunked_seen) return bad;  // nothing may follow chunked, not even chunked
        if (boost::beast::iequals(boost::beast::string_view(coding.data(), coding.size()), "chunked"))
            chunked_seen = true;
        else
            other_seen = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (!chunked_seen) return bad;
    if (other_seen) return Refusal{501, "Not Implemented"};
    return std::nullopt;
}

SiteRequest site_request(const http::request_header<>& head) {
    SiteRequest request;
    request.method = std::string(head.method_string());
    std::string_view target(head.target().data(), head.target().size());
    size_t question = target.find('?');
    // Split before decoding, so an encoded question mark stays in the path: "/a%3Fb?x=1" gives the
    // path "/a?b" and the query "x=1". The query is kept as it was sent.
    request.path = percent_decode(target.substr(0, question), false);
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    request.content_type = std::string(head[http::field::content_type]);
    // If-None-Match is a list that may be spread over several fields, so all of them are joined,
    // unlike the single-valued fields around it.
    request.if_none_match = joined(head, http::field::if_none_match);
    request.if_modified_since = std::string(head[http::field::if_modified_since]);
    return request;
}

void add_client_fields(SiteRequest& request, const http::request_header<>& head, const boost::asio::ip::address& peer,
                       const TrustedProxies& proxies, const std::string& server_name) {
    // Any client can write the forwarded fields, so they are read only when proxies are
    // configured. Otherwise the address is the peer's own and the request counts as not secure.
    Origin origin = proxies.empty() ? Origin{unmapped(peer).to_string(), false}
                                    : request_origin(peer, joined(head, "X-Forwarded-For"),
                                                     joined(head, "X-Forwarded-Proto"), proxies);
    request.remote_addr = std::move(origin.remote_addr);
    request.secure = origin.secure;
    for (const auto& [field, variable] : {std::pair{http::field::user_agent, "HTTP_USER_AGENT"},
                                          {http::field::referer, "HTTP_REFERER"},
                                          {http::field::host, "HTTP_HOST"},
                                          {http::field::cookie, "HTTP_COOKIE"}}) {
        auto found = head.find(field);
        // A field that was not sent leaves its variable out instead of setting an empty text. Of a
        // repeated field, find gives the first.
        if (found != head.end()) request.server_variables[variable] = std::string(found->value());
    }
    request.server_variables["SERVER_NAME"] = server_name;
}

}  // namespace host
