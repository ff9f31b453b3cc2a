// Query strings and url-encoded forms: any text decodes without a crash, into no more fields than
// it has parts; the fields decoded, encoded again byte by byte, decode to the same fields.
#include <cstdio>
#include <cstdlib>

#include "automation/strings.h"
#include "host/form_data.h"

namespace {

std::string encoded(const std::u16string& text) {
    std::string out;
    for (unsigned char c : automation::to_utf8(text)) {
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", c);
        out += escape;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (host::percent_decode(text, false).size() > text.size()) std::abort();
    host::RequestData::Pairs pairs = host::parse_form_urlencoded(text);
    size_t parts = 1;
    for (char c : text) parts += c == '&';
    if (pairs.size() > parts) std::abort();
    std::string again;
    for (const auto& [name, value] : pairs) {
        if (!again.empty()) again += '&';
        again += encoded(name) + "=" + encoded(value);
    }
    host::RequestData::Pairs reread = host::parse_form_urlencoded(again);
    // A field whose name and value are both empty ("=") is written as "=" and read back the same.
    if (reread != pairs) std::abort();
    return 0;
}
