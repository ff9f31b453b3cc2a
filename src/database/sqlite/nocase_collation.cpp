#include "database/sqlite/nocase_collation.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "database/sqlite/process_settings.h"

namespace db::sqlite {

namespace {

int sign(int r) {
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::u16string utf16(const char* text, int bytes) {
    std::u16string out(static_cast<size_t>(bytes), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, text, bytes,
                         0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
constexpr int kNotAscii = 2;

// A-Z lowered in every byte of a word of ASCII bytes (below 0x80 no sum carries into the next byte).
inline uint64_t lowered(uint64_t w) {
    const uint64_t upper = (w + kOnes * (0x80 - 'A')) & ~(w + kOnes * (0x80 - 'Z' - 1)) & kHigh;
    return w | (upper >> 2);
}

// The order of eight bytes of each text by the first byte that differs once A-Z are lowered: 0 when
// none does, kNotAscii when either side holds a byte beyond ASCII.
[[gnu::always_inline]] inline int word_order(const char* a, const char* b) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x == y) return (x & kHigh) ? kNotAscii : 0;
    if ((x | y) & kHigh) return kNotAscii;
    x = lowered(x);
    y = lowered(y);
    if (x == y) return 0;
    const int shift = std::countr_zero(x ^ y) & ~7;  // little-endian: the lowest byte comes first
    return ((x >> shift) & 0xFF) < ((y >> shift) & 0xFF) ? -1 : 1;
}

int compare(void*, int left_bytes, const void* left, int right_bytes, const void* right) {
    auto a = static_cast<const char*>(left);
    auto b = static_cast<const char*>(right);
    while (left_bytes > 0 && a[left_bytes - 1] == ' ') --left_bytes;
    while (right_bytes > 0 && b[right_bytes - 1] == ' ') --right_bytes;
    // ASCII prefix: fold A-Z only, which is what case folding does there.
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while both sides are ASCII (sorted lists share long prefixes), then
        // the rest of the shorter text as the eight bytes it ends with: those before i are alike.
        const int common = left_bytes < right_bytes ? left_bytes : right_bytes;
        for (; i + 8 <= common; i += 8) {
            const int order = word_order(a + i, b + i);
            if (order == kNotAscii) break;
            if (order != 0) return order;
        }
        if (i < common && i + 8 > common && common >= 8) {
            const int order = word_order(a + common - 8, b + common - 8);
            if (order != kNotAscii) {
                if (order != 0) return order;
                i = common;
            }
        }
    }
    while (i < left_bytes && i < right_bytes) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y && x < 0x80) {  // the common case: the same ASCII character
            ++i;
            continue;
        }
        if (x >= 0x80 || y >= 0x80) break;
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
        ++i;
    }
    if (i == left_bytes || i == right_bytes) {
        if (i == left_bytes && i == right_bytes) return 0;
        // One side ended; a non-ASCII remainder on the other may still fold to nothing shorter.
        const bool rest_ascii = [&] {
            const char* p = i == left_bytes ? b : a;
            const int n = i == left_bytes ? right_bytes : left_bytes;
            for (int k = i; k < n; ++k)
                if (static_cast<unsigned char>(p[k]) >= 0x80) return false;
            return true;
        }();
        if (rest_ascii) return i == left_bytes ? -1 : 1;
    }
    // Beyond ASCII: full Unicode case folding on the rest.
    const std::u16string x = utf16(a + i, left_bytes - i), y = utf16(b + i, right_bytes - i);
    UErrorCode status = U_ZERO_ERROR;
    return sign(u_strCaseCompare(reinterpret_cast<const UChar*>(x.data()), static_cast<int32_t>(x.size()),
                                 reinterpret_cast<const UChar*>(y.data()), static_cast<int32_t>(y.size()),
                                 U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status));
}

}  // namespace

int register_nocase_collation(sqlite3* db) {
    // Registered for UTF-8, the encoding of this library's files, so it takes the built-in's place.
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compare, nullptr);
}

void register_nocase_collation_everywhere() {
    static std::once_flag once;
    std::call_once(once, [] {
        apply_process_settings();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(
            +[](sqlite3* db, char**, const sqlite3_api_routines*) { return register_nocase_collation(db); }));
    });
}

}  // namespace db::sqlite
