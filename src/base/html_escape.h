// The scanning core of the HTML encoders: characters that need no work are copied in runs, and
// only the others go to the caller's escape, which appends their replacement. One pass, output
// written in place, no allocation per character.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

// Appends into a string sized ahead, growing it only when a write would not fit.
class EscapeWriter {
public:
    explicit EscapeWriter(size_t expected) { out_.resize(expected); }
    void append(const char16_t* from, size_t count) {
        if (used_ + count > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + count));
        std::memcpy(out_.data() + used_, from, count * sizeof(char16_t));
        used_ += count;
    }
    void append(std::u16string_view text) { append(text.data(), text.size()); }
    void append(char16_t c) { append(&c, 1); }
    // "&#N;" for a code of 0 to 65535.
    void append_reference(unsigned code) {
        char16_t digits[8];
        size_t at = sizeof digits / sizeof *digits;
        digits[--at] = u';';
        do {
            digits[--at] = static_cast<char16_t>(u'0' + code % 10);
            code /= 10;
        } while (code);
        digits[--at] = u'#';
        digits[--at] = u'&';
        append(digits + at, sizeof digits / sizeof *digits - at);
    }
    std::u16string take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    std::u16string out_;
    size_t used_ = 0;
};

// Which characters go to the escape: the four markup characters (" & < >) always; with
// MarkupControlsAndNonAscii also those below 32 and from 128 up.
enum class EscapeSet { Markup, MarkupControlsAndNonAscii };

inline bool needs_escape(char16_t c, EscapeSet set) {
    if (c == u'"' || c == u'&' || c == u'<' || c == u'>') return true;
    return set == EscapeSet::MarkupControlsAndNonAscii && (c < 32 || c >= 128);
}

#if defined(__SSE2__)
// A byte mask (two bits a character) of the characters of set among the eight at text.
inline int escape_mask(const char16_t* text, EscapeSet set) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), _mm_cmpeq_epi16(v, _mm_set1_epi16('&'))),
                     _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')), _mm_cmpeq_epi16(v, _mm_set1_epi16('>'))));
    if (set == EscapeSet::MarkupControlsAndNonAscii) {
        // c < 32 or c > 127 as one signed comparison: (c - 32) with the sign bit flipped exceeds 95 flipped.
        const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i shifted = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(32)), flip);
        hit = _mm_or_si128(hit, _mm_cmpgt_epi16(shifted, _mm_set1_epi16(static_cast<short>(95 ^ 0x8000))));
    }
    return _mm_movemask_epi8(hit);
}
#endif

// The length of the run at the start of text[0, size) that needs no escape: eight characters at a
// time where SSE2 is there, then one at a time.
inline size_t plain_run(const char16_t* text, size_t size, EscapeSet set) {
    size_t at = 0;
#if defined(__SSE2__)
    for (; at + 8 <= size; at += 8)
        if (int mask = escape_mask(text + at, set)) return at + static_cast<size_t>(__builtin_ctz(mask)) / 2;
#endif
    while (at < size && !needs_escape(text[at], set)) ++at;
    return at;
}

// How many characters of text are in set, so the output is sized once.
inline size_t escape_count(std::u16string_view text, EscapeSet set) {
    size_t at = 0, count = 0;
#if defined(__SSE2__)
    for (; at + 8 <= text.size(); at += 8)
        count += static_cast<size_t>(__builtin_popcount(escape_mask(text.data() + at, set))) / 2;
#endif
    for (; at < text.size(); ++at) count += needs_escape(text[at], set);
    return count;
}

// The text with every character of set replaced by what escape(text, at, writer) appends; escape
// returns how many characters it used (1, or more for a sequence it replaces as one). The output is
// sized for replacements of up to six characters ("&quot;", "&#255;"); longer ones grow it.
template <typename Escape>
std::u16string escape_runs(std::u16string_view text, EscapeSet set, Escape&& escape) {
    EscapeWriter writer(text.size() + 5 * escape_count(text, set));
    size_t at = 0;
    while (at < text.size()) {
        size_t run = plain_run(text.data() + at, text.size() - at, set);
        if (run > 0) writer.append(text.data() + at, run);
        at += run;
        if (at == text.size()) break;
        at += escape(text, at, writer);
    }
    return writer.take();
}

}  // namespace base
