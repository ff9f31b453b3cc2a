// UTF-16 text helpers with the scripting platform's rules: Trim removes blanks only, case follows
// ICU's root locale, positions are 1-based, character codes are Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace automation {

std::string to_utf8(std::u16string_view text);
// The same appended to out (a lone surrogate becomes U+FFFD, as in to_utf8).
void append_utf8(std::string& out, std::u16string_view text);
// Appends the run of ASCII units of text that starts at i to out, a byte each (what both UTF-8 and
// the engine's CESU-8 make of them); returns where the run ends.
size_t append_ascii_run(std::string& out, std::u16string_view text, size_t i);
// Invalid UTF-8 sequences become U+FFFD.
std::u16string from_utf8(std::string_view text);
// For ASCII literals and numbers written by the program itself.
std::u16string ascii(std::string_view text);
// Whether every byte of text is below 0x80.
bool is_ascii_bytes(std::string_view text);
// Sets out to text widened when text is all ASCII, in out's own buffer; false, out unchanged, when
// it is not.
bool assign_if_ascii(std::u16string& out, std::string_view text);

std::u16string_view ltrim_view(std::u16string_view text);
std::u16string_view rtrim_view(std::u16string_view text);
std::u16string Trim(std::u16string_view text);
std::u16string LTrim(std::u16string_view text);
std::u16string RTrim(std::u16string_view text);

std::u16string UCase(std::u16string_view text);
std::u16string LCase(std::u16string_view text);
// Case folding for case-insensitive keys and comparisons.
std::u16string fold_case(std::u16string_view text);
bool equals_ignore_case(std::u16string_view a, std::u16string_view b);

// Lower case of A-Z only; for names of members and keys written in ASCII.
constexpr char16_t ascii_lower(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}
constexpr bool ascii_equals_ignore_case(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// The value of a hexadecimal digit (0-9, A-F, a-f); -1 for any other character.
constexpr int hex_digit_value(char32_t c) noexcept {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return -1;
}

// 1-based position of needle in text from position start, 0 when absent (an empty needle gives start).
size_t InStr(std::u16string_view text, std::u16string_view needle, size_t start = 1);
std::u16string Replace(std::u16string_view text, std::u16string_view find, std::u16string_view with);
// Characters from 1-based position start, at most length of them.
std::u16string Mid(std::u16string_view text, size_t start, size_t length = std::u16string_view::npos);
// The pieces of text between the delimiters, as the platform's Split gives them: every piece, empty
// ones included, so an empty text is one empty piece.
std::vector<std::u16string> Split(std::u16string_view text, char16_t delimiter);
std::u16string Left(std::u16string_view text, size_t length);

// Windows-1252 code of a character; 63 ("?") when it has none, as the platform's Asc gives.
int Asc(char16_t c);
// The character of a Windows-1252 code; error 5 outside 0..255.
char16_t Chr(int code);

// A text in Windows-1252 bytes ("?" for a character without a form, one for a whole surrogate pair),
// and back.
std::string to_windows1252(std::u16string_view text);
std::u16string from_windows1252(std::string_view bytes);

std::u16string decimal(int64_t value);
// decimal(value) added to the end of out.
void append_decimal(std::u16string& out, int64_t value);

}  // namespace automation
