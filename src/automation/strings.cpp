/*
 * Converts UTF-16 text to and from UTF-8 and Windows-1252, and provides the trimming, case,
 * search, slicing and number functions that scripts use. Decoding UTF-8 and changing case test for
 * ASCII first and handle it in plain loops, so ICU sees only the other texts. The Windows-1252
 * functions share one table, built on first use and only read after that. Search and slicing take
 * 1-based positions and shift them to 0-based ones inside.
 */
#include "automation/strings.h"

#include <unicode/ucasemap.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "automation/error.h"

namespace automation {

// Works in three steps: find the end of the run, grow out once by its length, then narrow the
// units into the new space. i must not exceed text.size(); when text[i] is not ASCII, nothing is
// appended and i comes back.
size_t append_ascii_run(std::string& out, std::u16string_view text, size_t i) {
    // Four units at a time (eight bytes): a unit of 0x80 or more ends the run.
    const char16_t* units = text.data();
    size_t end = i;
    for (uint64_t word; end + 4 <= text.size(); end += 4) {
        std::memcpy(&word, units + end, sizeof word);
        // The mask tests bits 7 to 15 of each unit and is the same for all four, so byte order
        // does not matter. After the break, the loop below finds the exact unit.
        if (word & 0xFF80FF80FF80FF80ULL) break;
    }
    while (end < text.size() && units[end] < 0x80) ++end;
    const size_t at = out.size();
    out.resize(at + (end - i));
    char* o = out.data() + at;
    size_t k = i;
    // The packing depends on the first unit being in the low bits; on a big-endian machine this
    // loop is skipped and the last loop copies the whole run.
    for (uint64_t word; std::endian::native == std::endian::little && k + 4 <= end; k += 4, o += 4) {
        // The low bytes of four units, packed together.
        std::memcpy(&word, units + k, sizeof word);
        // For "abcd" the word 0x0064006300620061 becomes 0x0000646300006261 here and 0x64636261 on
        // the next line, which is stored as the bytes 61 62 63 64.
        word = (word | (word >> 8)) & 0x0000FFFF0000FFFFULL;
        word = (word | (word >> 16)) & 0x00000000FFFFFFFFULL;
        const auto packed = static_cast<uint32_t>(word);
        std::memcpy(o, &packed, sizeof packed);
    }
    for (; k < end; ++k) *o++ = static_cast<char>(units[k]);
    return end;
}

std::string to_utf8(std::u16string_view text) {
    std::string out;
    append_utf8(out, text);
    return out;
}

void append_utf8(std::string& out, std::u16string_view text) {
    // One byte per unit is the least the result can take; text beyond ASCII may still make out
    // grow.
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A run of ASCII, the common case, is copied in one go.
        if (text[i] < 0x80) {
            // The run holds at least text[i], so its end is past i; the 1 taken off is put back by
            // the loop's ++i.
            i = append_ascii_run(out, text, i) - 1;
            continue;
        }
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i steps over the low
            // half, which would otherwise be read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        // ASCII was handled above, so the shortest form needed here is two bytes. U+20AC takes the
        // three-byte branch and becomes E2 82 AC.
        if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

bool is_ascii_bytes(std::string_view text) {
    // Eight bytes at a time: the top bit of any byte set is the end of ASCII.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    // The leftover bytes gather in the lowest byte of high, whose top bit the final mask also
    // covers.
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

bool assign_if_ascii(std::u16string& out, std::string_view text) {
    if (!is_ascii_bytes(text)) return false;
    out.resize(text.size());
    for (size_t k = 0; k < text.size(); ++k) out[k] = static_cast<char16_t>(text[k]);
    return true;
}

std::u16string from_utf8(std::string_view text) {
    std::u16string out;
    if (assign_if_ascii(out, text)) return out;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes make at most two units), so
    // this size is enough and the result is only cut down afterwards.
    out.assign(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) raise(err::InvalidCall, u"text is not convertible from UTF-8");
    out.resize(static_cast<size_t>(length));
    return out;
}

std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string_view ltrim_view(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    return text.substr(i);
}

std::u16string_view rtrim_view(std::u16string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == u' ') --n;
    return text.substr(0, n);
}

// Both ends are cut on views, so the text is copied just once. Tabs and line breaks stay.
std::u16string Trim(std::u16string_view text) {
    return std::u16string(rtrim_view(ltrim_view(text)));
}
std::u16string LTrim(std::u16string_view text) {
    return std::u16string(ltrim_view(text));
}
std::u16string RTrim(std::u16string_view text) {
    return std::u16string(rtrim_view(text));
}

namespace {

// Runs an ICU case function fn(dest, capacity, source, length, status) with a second try when the
// result is longer than the text; failure names the operation in the error.
template <class CaseFunction>
std::u16string map_case(std::u16string_view text, CaseFunction fn, const char16_t* failure) {
    // The eight spare units absorb a few expansions, such as "ß" becoming "SS", without a second
    // attempt.
    std::u16string out(text.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Must be reset for each attempt: ICU functions return at once when status already holds a
        // failure.
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow ICU still reports the full length needed, so the second attempt has
            // exactly enough room. A missing terminator is only a warning to ICU and does not
            // count as failure.
            out.assign(static_cast<size_t>(n), u'\0');
            continue;
        }
        if (U_FAILURE(status)) raise(err::InvalidCall, failure);
        out.resize(static_cast<size_t>(n));
        return out;
    }
    raise(err::InvalidCall, failure);
}

// The root locale's upper or lower case.
template <auto locale_function>
std::u16string root_case(std::u16string_view text) {
    return map_case(
        text,
        [](UChar* dest, int32_t capacity, const UChar* source, int32_t length, UErrorCode* status) {
            return locale_function(dest, capacity, source, length, "", status);
        },
        u"case mapping failed");
}

bool is_ascii(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// The result may be longer than the text once ICU is involved, so positions in one need not fit
// the other.
std::u16string UCase(std::u16string_view text) {
    if (is_ascii(text)) {
        std::u16string out(text);
        for (auto& c : out)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        return out;
    }
    return root_case<u_strToUpper>(text);
}

std::u16string LCase(std::u16string_view text) {
    if (is_ascii(text)) {
        std::u16string out(text);
        for (auto& c : out)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        return out;
    }
    return root_case<u_strToLower>(text);
}

// For ASCII, folding and lower case give the same result, so LCase can stand in.
std::u16string fold_case(std::u16string_view text) {
    if (is_ascii(text)) return LCase(text);
    return map_case(
        text,
        [](UChar* dest, int32_t capacity, const UChar* source, int32_t length, UErrorCode* status) {
            return u_strFoldCase(dest, capacity, source, length, U_FOLD_CASE_DEFAULT, status);
        },
        u"case folding failed");
}

bool equals_ignore_case(std::u16string_view a, std::u16string_view b) {
    // Texts of ASCII only fold A-Z and keep their lengths.
    if (is_ascii(a) && is_ascii(b)) return ascii_equals_ignore_case(a, b);
    // Lengths cannot be compared first here, because folding may change them: "ß" folds to "ss"
    // and equals it.
    return fold_case(a) == fold_case(b);
}

size_t InStr(std::u16string_view text, std::u16string_view needle, size_t start) {
    if (start < 1) start = 1;
    // A start just past the last character is let through, so an empty needle is still found
    // there. Anything later gives 0. InStr("banana", "an", 3) searches from index 2, finds index 3
    // and returns 4.
    if (start > text.size() + 1) return 0;
    size_t at = text.find(needle, start - 1);
    return at == std::u16string_view::npos ? 0 : at + 1;
}

std::u16string Replace(std::u16string_view text, std::u16string_view find, std::u16string_view with) {
    // An empty find would match at from again and again without moving on, and the loop would not
    // end.
    if (find.empty()) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    size_t from = 0;
    // The search resumes after the match in the source text, so inserted text is not searched
    // again: "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t at; (at = text.find(find, from)) != std::u16string_view::npos; from = at + find.size()) {
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

std::u16string Mid(std::u16string_view text, size_t start, size_t length) {
    if (start < 1) raise(err::InvalidCall, u"Mid start position below 1");
    // Past the end the result is empty; without this check substr would throw for a start more
    // than one past it. substr itself shortens a length that is too large.
    if (start > text.size()) return {};
    return std::u16string(text.substr(start - 1, length));
}

std::vector<std::u16string> Split(std::u16string_view text, char16_t delimiter) {
    std::vector<std::u16string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(delimiter, start)) != std::u16string_view::npos; start = at + 1)
        pieces.emplace_back(text.substr(start, at - start));
    // The rest after the last delimiter is always a piece, so "a," gives "a" and an empty text.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::u16string Left(std::u16string_view text, size_t length) {
    return std::u16string(text.substr(0, length));
}

namespace {

// Windows-1252 tables, read from ICU's converter once.
struct CodePage1252 {
    std::array<char16_t, 256> to_unicode{};
    std::unordered_map<char16_t, uint8_t> from_unicode;

    CodePage1252() {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open("windows-1252", &status);
        if (U_FAILURE(status)) throw std::runtime_error("ICU has no windows-1252 converter");
        for (int code = 0; code < 256; ++code) {
            char byte = static_cast<char>(code);
            UChar out[4];
            // Reset for each byte, so that one failed conversion does not make the later ones fail
            // too.
            status = U_ZERO_ERROR;
            int32_t n = ucnv_toUChars(conv, out, 4, &byte, 1, &status);
            // A byte that ICU does not turn into exactly one unit keeps its own code as its
            // character.
            char16_t u = (U_SUCCESS(status) && n == 1) ? out[0] : static_cast<char16_t>(code);
            to_unicode[static_cast<size_t>(code)] = u;
            // The lower half is left out because Asc answers for it without a lookup.
            if (code >= 0x80) from_unicode.emplace(u, static_cast<uint8_t>(code));
        }
        ucnv_close(conv);
    }
};

const CodePage1252& cp1252() {
    // Built once even when threads race for the first call; if the constructor throws, the next
    // call tries again.
    static const CodePage1252 table;
    return table;
}

}  // namespace

int Asc(char16_t c) {
    const auto& cp = cp1252();
    // These ranges have the same codes in Windows-1252 and Unicode. Others need the map, as U+20AC
    // does, which gives 128.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return c;
    auto it = cp.from_unicode.find(c);
    if (it != cp.from_unicode.end()) return it->second;
    return 63;
}

char16_t Chr(int code) {
    if (code < 0 || code > 255) raise(err::InvalidCall, u"character code " + decimal(code) + u" is outside 0 to 255");
    return cp1252().to_unicode[static_cast<size_t>(code)];
}

std::string to_windows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Skips the low half of a pair. The high half left in c is not in the table, so Asc gives
        // a single "?" for both.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        bytes.push_back(static_cast<char>(Asc(c)));
    }
    return bytes;
}

std::u16string from_windows1252(std::string_view bytes) {
    const auto& cp = cp1252();
    std::u16string text;
    text.reserve(bytes.size());
    for (unsigned char b : bytes) text.push_back(cp.to_unicode[b]);
    return text;
}

std::u16string decimal(int64_t value) {
    std::u16string out;
    append_decimal(out, value);
    return out;
}

void append_decimal(std::u16string& out, int64_t value) {
    // Written straight into the text: numbers become keys and texts in every row a form shows.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    char16_t wide[24];
    const size_t size = static_cast<size_t>(end - digits);
    std::copy(digits, digits + size, wide);
    out.append(wide, size);
}

}  // namespace automation
