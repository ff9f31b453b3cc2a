#include "host/js_strings.h"

#include "automation/strings.h"

namespace host {

namespace {

// The end of the run of ASCII bytes starting at i: they map one to one, and most page text is
// nothing else, so runs are copied in one loop instead of decoded a character at a time.
size_t ascii_run_end(std::string_view text, size_t i) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::u16string from_engine(std::string_view text) {
    std::u16string out;
    if (automation::assign_if_ascii(out, text)) return out;
    // Never more units than bytes: one per ASCII byte, one per 2 or 3 bytes, two per 4.
    out.assign(text.size(), u'\0');
    char16_t* o = out.data();
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const size_t run_end = ascii_run_end(text, i);
        for (; i < run_end; ++i) *o++ = static_cast<char16_t>(text[i]);
        if (i == size) break;
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char b = byte(i);
        int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra > 0;
        char32_t cp = ok ? (b & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= size || (byte(i + k) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (!ok) {
            *o++ = u'\uFFFD';
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

std::string to_engine(std::u16string_view text) {
    std::string out;
    to_engine(text, out);
    return out;
}

void to_engine(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        i = automation::append_ascii_run(out, text, i);
        if (i == size) break;
        const char16_t u = text[i++];
        if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
}

}  // namespace host
