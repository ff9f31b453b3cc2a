/*
 * Works out the client address and scheme of a request that may have come through reverse proxies,
 * and parses and matches the networks that decide which peers are believed. request_origin starts
 * from the peer and reads the forwarded fields only when the peer lies in a listed network. The
 * peer, addresses read from text and the address given to contains all pass through unmapped, so
 * an IPv4 address matches an IPv4 network in its IPv6-mapped form too. No state is kept between
 * calls.
 */
#include "host/request_origin.h"

#include <boost/beast/core/string.hpp>
#include <charconv>

namespace host {

namespace ip = boost::asio::ip;

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The error_code overload makes bad text come back as nullopt instead of an exception.
std::optional<ip::address> address_of(std::string_view text) {
    boost::system::error_code ec;
    ip::address a = ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    return unmapped(a);
}

// One element of X-Forwarded-For: "1.2.3.4", "1.2.3.4:5678", "::1", "[::1]" or "[::1]:5678".
std::optional<ip::address> forwarded_address(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        return address_of(text.substr(1, close - 1));
    }
    if (auto a = address_of(text)) return a;
    size_t colon = text.rfind(':');
    if (colon != std::string_view::npos && text.find(':') == colon) return address_of(text.substr(0, colon));
    return std::nullopt;
}

bool trusted(const ip::address& address, const TrustedProxies& proxies) {
    for (const Network& n : proxies)
        if (n.contains(address)) return true;
    return false;
}

}  // namespace

ip::address unmapped(const ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, address.to_v6());
    return address;
}

bool Network::contains(const ip::address& other) const {
    ip::address candidate = unmapped(other);
    // Networks of one family never match addresses of the other, and the byte arrays compared
    // below have equal length because of this.
    if (candidate.is_v4() != address.is_v4()) return false;
    auto compare = [&](const auto& mine, const auto& theirs) {
        unsigned left = bits;
        for (size_t i = 0; i < mine.size() && left > 0; ++i) {
            unsigned take = left < 8 ? left : 8;
            unsigned mask = (0xFFu << (8 - take)) & 0xFFu;
            if ((mine[i] & mask) != (theirs[i] & mask)) return false;
            left -= take;
        }
        return true;
    };
    if (address.is_v4()) return compare(address.to_v4().to_bytes(), candidate.to_v4().to_bytes());
    return compare(address.to_v6().to_bytes(), candidate.to_v6().to_bytes());
}

std::optional<Network> parse_network(std::string_view text) {
    size_t slash = text.find('/');
    auto a = address_of(text.substr(0, slash));
    if (!a) return std::nullopt;
    unsigned most = a->is_v4() ? 32 : 128;
    Network n{*a, most};
    if (slash != std::string_view::npos) {
        std::string_view digits = text.substr(slash + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n.bits);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n.bits > most)
            return std::nullopt;
    }
    return n;
}

Origin request_origin(const ip::address& peer, std::string_view forwarded_for, std::string_view forwarded_proto,
                      const TrustedProxies& proxies) {
    ip::address client = unmapped(peer);
    Origin origin;
    if (trusted(client, proxies)) {
        // Walk X-Forwarded-For from the right while each hop is one of ours.
        std::string_view rest = forwarded_for;
        while (!rest.empty()) {
            size_t comma = rest.rfind(',');
            std::string_view element = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
            if (trimmed(element).empty()) continue;
            auto hop = forwarded_address(element);
            if (!hop) break;
            client = *hop;
            if (!trusted(client, proxies)) break;
        }
        size_t comma = forwarded_proto.rfind(',');
        std::string_view scheme =
            trimmed(comma == std::string_view::npos ? forwarded_proto : forwarded_proto.substr(comma + 1));
        origin.secure = boost::beast::iequals(boost::beast::string_view(scheme.data(), scheme.size()), "https");
    }
    origin.remote_addr = client.to_string();
    return origin;
}

}  // namespace host
