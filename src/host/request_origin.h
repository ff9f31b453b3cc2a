// Where a request came from when a reverse proxy stands in front of the host. Only a peer listed as
// a trusted proxy is believed about the client's address (X-Forwarded-For) and scheme
// (X-Forwarded-Proto); from any other peer those fields are ignored, since any client can send them.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// An address with the number of leading bits that must match ("10.0.0.0/8", "::1/128").
struct Network {
    boost::asio::ip::address address;
    unsigned bits = 0;
    bool contains(const boost::asio::ip::address& other) const;
};

using TrustedProxies = std::vector<Network>;

// "ADDR" or "ADDR/BITS", IPv4 or IPv6; nullopt for anything else (bits beyond 32 or 128 included).
std::optional<Network> parse_network(std::string_view text);

struct Origin {
    std::string remote_addr;  // the client's address as text
    bool secure = false;      // it reached the front over TLS
};

// forwarded_for and forwarded_proto are the fields' values as received (several fields of one name
// joined with ", "). From a trusted peer the client is the right-most address of X-Forwarded-For
// that is not itself a trusted proxy (a value that is not an address ends the walk at the trusted
// hop before it), and the request is secure when the last X-Forwarded-Proto says "https".
Origin request_origin(const boost::asio::ip::address& peer, std::string_view forwarded_for,
                      std::string_view forwarded_proto, const TrustedProxies& proxies);

// An IPv4 address mapped into IPv6 (as a dual-stack socket reports it) as the IPv4 address.
boost::asio::ip::address unmapped(const boost::asio::ip::address& address);

}  // namespace host
