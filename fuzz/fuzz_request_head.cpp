// The request head as the host reads it: any bytes parse or are refused without a crash; a head
// that parses gets a framing verdict of 400/501 or none, its path maps into the site or to nothing,
// and the client's address is an address, the peer's own unless a trusted proxy forwarded it.
#include <boost/beast/http.hpp>
#include <cstdlib>

#include "host/http_server.h"
#include "host/request_head.h"
#include "host/site_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace http = boost::beast::http;
    namespace ip = boost::asio::ip;
    http::request_parser<http::string_body> parser;
    parser.header_limit(host::kMaxHead);
    parser.body_limit(host::kMaxRequestBody);
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (!parser.is_header_done()) return 0;
    const auto& head = parser.get();
    if (auto refusal = host::framing_refusal(head); refusal && refusal->status != 400 && refusal->status != 501)
        std::abort();
    host::SiteRequest request = host::site_request(head);
    if (auto relative = host::site_relative_path(request.path)) {
        if (!relative->empty() && relative->front() == '/') std::abort();
        if (*relative == ".." || relative->rfind("../", 0) == 0 || relative->find("/../") != std::string::npos ||
            (relative->size() >= 3 && relative->compare(relative->size() - 3, 3, "/..") == 0))
            std::abort();
    }
    static const host::TrustedProxies proxies = {*host::parse_network("127.0.0.0/8"), *host::parse_network("::1")};
    for (const char* peer : {"127.0.0.1", "203.0.113.9"}) {
        host::SiteRequest seen = request;
        host::add_client_fields(seen, head, ip::make_address(peer), proxies, "localhost");
        ip::make_address(seen.remote_addr, ec);
        if (ec) std::abort();
        if (peer[0] == '2' && (seen.remote_addr != peer || seen.secure)) std::abort();
    }
    return 0;
}
