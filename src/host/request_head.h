// Reading a request head: the framing rules of HTTP/1.1 a head must meet before its body is read,
// and the request the site sees, built from the head and the peer it came from.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/message.hpp>
#include <optional>

#include "host/request_origin.h"
#include "host/site_handler.h"

namespace host {

inline constexpr size_t kMaxHead = 16 * 1024;  // request line and header fields together

// A status to answer instead of reading the request, after which the connection closes.
struct Refusal {
    int status;
    const char* reason;
};

// Why a head cannot be read as framed, or nullopt. A Transfer-Encoding is accepted only as the one
// coding chunked (coding names ignore case), in HTTP/1.1 and without Content-Length: any other
// final coding leaves the body's length unknown (400); codings before chunked are ones this host
// does not decode (501).
std::optional<Refusal> framing_refusal(const boost::beast::http::request_header<>& head);

// The site's view of a head, as far as routing needs it: method, decoded path, query, content type
// and the conditional-GET fields (the body is left empty).
SiteRequest site_request(const boost::beast::http::request_header<>& head);

// What a page reads besides: the client's address and scheme (as the trusted proxies tell them)
// and the header fields pages see as server variables.
void add_client_fields(SiteRequest& request, const boost::beast::http::request_header<>& head,
                       const boost::asio::ip::address& peer, const TrustedProxies& proxies,
                       const std::string& server_name);

}  // namespace host
