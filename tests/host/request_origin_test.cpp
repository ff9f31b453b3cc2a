// Whom a request came from behind reverse proxies: only trusted peers are believed about
// X-Forwarded-For and X-Forwarded-Proto, and the client is the right-most hop that is not trusted.
#include "host/request_origin.h"

#include <gtest/gtest.h>

namespace {

namespace ip = boost::asio::ip;

host::TrustedProxies proxies(std::initializer_list<const char*> texts) {
    host::TrustedProxies list;
    for (const char* t : texts) list.push_back(*host::parse_network(t));
    return list;
}

}  // namespace

TEST(RequestOrigin, NetworksParseAndMatch) {
    for (const char* bad : {"", "10.0.0.1/33", "::1/129", "10.0.0.1/", "10.0.0.1/x", "host.example", "10.0.0/8",
                            "10.0.0.1/8/8", "10.0.0.1/-1"})
        EXPECT_FALSE(host::parse_network(bad)) << bad;
    struct Case {
        const char* network;
        const char* address;
        bool inside;
    };
    for (const Case& k : {Case{"10.0.0.0/8", "10.255.1.2", true},
                          {"10.0.0.0/8", "11.0.0.1", false},
                          {"192.168.1.128/25", "192.168.1.200", true},
                          {"192.168.1.128/25", "192.168.1.127", false},
                          {"127.0.0.1", "127.0.0.1", true},
                          {"127.0.0.1", "127.0.0.2", false},
                          {"0.0.0.0/0", "8.8.8.8", true},
                          {"0.0.0.0/0", "::1", false},  // an IPv4 network holds no IPv6 address
                          {"fd00::/8", "fd12::1", true},
                          {"fd00::/8", "fe80::1", false},
                          {"::1", "::1", true},
                          {"127.0.0.0/8", "::ffff:127.0.0.9", true}})  // as a dual-stack socket reports it
        EXPECT_EQ(host::parse_network(k.network)->contains(ip::make_address(k.address)), k.inside)
            << k.network << " " << k.address;
}

TEST(RequestOrigin, OnlyTrustedPeersAreBelieved) {
    const auto trusted = proxies({"127.0.0.1", "10.0.0.0/8", "fd00::/8"});
    struct Case {
        const char* peer;
        const char* forwarded_for;
        const char* forwarded_proto;
        const char* remote_addr;
        bool secure;
    };
    for (const Case& k : {
             Case{"203.0.113.5", "198.51.100.1", "https", "203.0.113.5", false},  // not a proxy: ignored
             {"127.0.0.1", "", "", "127.0.0.1", false},
             {"127.0.0.1", "198.51.100.1", "https", "198.51.100.1", true},
             {"127.0.0.1", "198.51.100.1", "HTTPS", "198.51.100.1", true},
             {"127.0.0.1", "198.51.100.1", "http", "198.51.100.1", false},
             // a client's own X-Forwarded-For stands left of what the proxies add
             {"127.0.0.1", "6.6.6.6, 198.51.100.1", "", "198.51.100.1", false},
             {"127.0.0.1", "198.51.100.1, 10.1.2.3", "", "198.51.100.1", false},  // through two of ours
             {"127.0.0.1", "10.9.9.9, 10.1.2.3", "", "10.9.9.9", false},          // all ours: the left-most
             {"127.0.0.1", "garbage, 10.1.2.3", "", "10.1.2.3", false},           // no address: stop at ours
             {"127.0.0.1", "198.51.100.1:4711", "", "198.51.100.1", false},
             {"127.0.0.1", "[2001:db8::7]:4711", "", "2001:db8::7", false},
             {"127.0.0.1", "2001:db8::7", "", "2001:db8::7", false},
             {"127.0.0.1", " 198.51.100.1 ,, ", "", "198.51.100.1", false},
             {"127.0.0.1", "", "http, https", "127.0.0.1", true},  // the nearest proxy's word
             {"::ffff:127.0.0.1", "198.51.100.1", "", "198.51.100.1", false},
             {"fd00::5", "198.51.100.1", "https", "198.51.100.1", true},
         }) {
        host::Origin o = host::request_origin(ip::make_address(k.peer), k.forwarded_for, k.forwarded_proto, trusted);
        EXPECT_EQ(o.remote_addr, k.remote_addr) << k.peer << " [" << k.forwarded_for << "]";
        EXPECT_EQ(o.secure, k.secure) << k.peer << " [" << k.forwarded_proto << "]";
    }
    // With no trusted proxies, nothing forwarded counts.
    host::Origin plain = host::request_origin(ip::make_address("127.0.0.1"), "198.51.100.1", "https", {});
    EXPECT_EQ(plain.remote_addr, "127.0.0.1");
    EXPECT_FALSE(plain.secure);
}
