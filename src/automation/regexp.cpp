/*
 * Runs the platform's regular expressions on PCRE2 and offers them to pages by member name. A
 * pattern is rewritten into PCRE2's syntax and compiled on first use, and the compiled form is
 * kept until the pattern or an option it depends on changes. Test, Matches, Execute and Replace
 * all reach the engine through find, which bounds the work of one match and turns engine failures
 * into automation errors. Offsets and lengths throughout are in UTF-16 code units.
 */
#include "automation/regexp.h"

#include <pcre2.h>

#include <algorithm>
#include <memory>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"

namespace automation {

namespace {

bool is_ascii_letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Rewrites the platform's pattern syntax where PCRE2 reads it differently (see the header).
std::u16string translate(std::u16string_view pattern) {
    // Letters whose backslash survives. Any other escaped letter loses it, so \A or \Q cannot
    // switch on a PCRE2 feature, while escaped digits and punctuation (\1, \.) pass unchanged. \v
    // is spelled out as \x0B because PCRE2 reads it as a whole class of vertical space, and \B
    // inside a class becomes a plain B because PCRE2 rejects it there.
    static constexpr std::u16string_view kept_escapes = u"bBdDwWsSfnrtcxu";
    std::u16string out;
    out.reserve(pattern.size() + 8);
    bool in_class = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        // A lone backslash at the end of the pattern fails this test and is copied as it is,
        // leaving the compiler to report it.
        if (c == u'\\' && i + 1 < pattern.size()) {
            char16_t d = pattern[++i];
            if (d == u'v')
                out += u"\\x0B";
            else if (!is_ascii_letter(d))
                (out += u'\\') += d;
            else if (kept_escapes.find(d) != std::u16string_view::npos && !(in_class && d == u'B'))
                (out += u'\\') += d;
            else
                out += d;  // an unknown escaped letter is the letter itself
            continue;
        }
        if (!in_class && c == u'[') {
            in_class = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^') out += pattern[++i];
            continue;
        }
        if (in_class && c == u'[') {
            out += u"\\[";  // never the start of a POSIX class name
            continue;
        }
        // The first unescaped ] closes the class, even straight after the opening bracket. That
        // agrees with PCRE2_ALLOW_EMPTY_CLASS in compiled(), under which [] matches nothing and
        // [^] matches any character.
        if (in_class && c == u']') in_class = false;
        out += c;
    }
    return out;
}

std::u16string pcre_message(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, 256);
    // Negative when PCRE2 does not know the code or the text does not fit the buffer; the bare
    // number is given instead.
    if (n < 0) return u"error " + decimal(code);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(n));
}

// The result is not zero-terminated, so it must be passed along with the view's length.
PCRE2_SPTR code_units(std::u16string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// How much work one match may do, so that a pattern that backtracks without end (such as "(a+)+$"
// on a long run of a's that does not match) fails quickly with an error instead of holding its
// thread: steps and depth grow with the text, so a simple pattern over a long text stays within them.
struct MatchLimits {
    uint32_t steps, depth;
};
constexpr uint32_t kBaseSteps = 50'000, kStepsPerUnit = 4;
constexpr uint32_t kBaseDepth = 10'000, kDepthPerUnit = 2;
constexpr uint32_t kHeapLimitKiB = 8 * 1024;  // backtracking memory of one match

// A text of 1,000 units gets 54,000 steps and a depth of 12,000. Capping the length at 100,000,000
// keeps the largest step count at 400,050,000, so the casts to 32 bits cannot wrap.
MatchLimits limits_for(size_t length) {
    const uint64_t units = std::min<uint64_t>(length, 100'000'000);
    return {static_cast<uint32_t>(kBaseSteps + kStepsPerUnit * units),
            static_cast<uint32_t>(kBaseDepth + kDepthPerUnit * units)};
}

// The thread's match context, its limits set for each match.
pcre2_match_context* match_context(const MatchLimits& limits) {
    // One context serves every RegExp on the thread, so the limits are set again on each call and
    // hold only until the next one.
    thread_local std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
        pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    pcre2_set_match_limit(context.get(), limits.steps);
    pcre2_set_depth_limit(context.get(), limits.depth);
    pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
    return context.get();
}

}  // namespace

// Owns the compiled code and the one result block that its matches share, so each match overwrites
// the offsets of the one before. Both free functions accept null, which lets a half-filled object
// be destroyed when compilation fails.
struct RegExp::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* match_data = nullptr;
    uint32_t groups = 0;
    ~Compiled() {
        pcre2_match_data_free(match_data);
        pcre2_code_free(code);
    }
};

RegExp::RegExp() = default;
RegExp::RegExp(std::u16string pattern, bool ignore_case, bool global)
    : pattern_(std::move(pattern)), ignore_case_(ignore_case), global_(global) {}
RegExp::~RegExp() = default;

// Only drops the compiled form: a syntax error in the new pattern shows at the next match, not
// here.
void RegExp::SetPattern(std::u16string pattern) {
    pattern_ = std::move(pattern);
    compiled_.reset();
}
void RegExp::SetIgnoreCase(bool on) {
    ignore_case_ = on;
    compiled_.reset();
}
void RegExp::SetMultiline(bool on) {
    multiline_ = on;
    compiled_.reset();
}

RegExp::Compiled& RegExp::compiled() {
    if (compiled_) return *compiled_;
    uint32_t options =
        PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY;
    if (ignore_case_) options |= PCRE2_CASELESS;
    if (multiline_) options |= PCRE2_MULTILINE;
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    // CR, LF and CRLF each count as a line break, for the dot as well as for ^ and $ in multiline
    // mode.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    std::u16string translated = translate(pattern_);
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Held locally until complete, so a failed compilation leaves compiled_ empty and the next use
    // raises the same error again.
    auto result = std::make_unique<Compiled>();
    result->code = pcre2_compile(code_units(translated), translated.size(), options, &error, &offset, context.get());
    if (!result->code)
        throw Error(err::RegExpSyntax,
                    u"Syntax error in regular expression '" + Left(pattern_, 200) + u"': " + pcre_message(error),
                    u"RegExp");
    pcre2_pattern_info(result->code, PCRE2_INFO_CAPTURECOUNT, &result->groups);
    result->match_data = pcre2_match_data_create_from_pattern(result->code, nullptr);
    compiled_ = std::move(result);
    return *compiled_;
}

// Searches from start, which must not exceed text.size(), but passes the whole text so that ^, \b
// and lookbehind see what comes before. On false, out is left untouched.
bool RegExp::find(std::u16string_view text, size_t start, RegExpMatch& out) {
    Compiled& c = compiled();
    const MatchLimits limits = limits_for(text.size());
    int rc = pcre2_match(c.code, code_units(text), text.size(), start, 0, c.match_data, match_context(limits));
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    const std::u16string which = u"regular expression '" + Left(pattern_, 200) + u"'";
    const std::u16string on = u" on a text of " + decimal(static_cast<int64_t>(text.size())) + u" characters";
    if (rc == PCRE2_ERROR_MATCHLIMIT)
        raise(err::InvalidCall,
              which + u" backtracks too much" + on + u" (more than " + decimal(limits.steps) +
                  u" steps): the match was stopped; simplify the pattern (nested repeats such as (a+)+)",
              u"RegExp");
    if (rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
        raise(err::InvalidCall,
              which + u" nests its backtracking too deeply" + on + u": the match was stopped; simplify the pattern",
              u"RegExp");
    if (rc < 0) raise(err::InvalidCall, which + u": " + pcre_message(rc), u"RegExp");
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(c.match_data);
    // An end before the beginning is taken as an empty match, so the length below cannot wrap
    // round.
    size_t begin = ov[0], end = ov[1] < ov[0] ? ov[0] : ov[1];
    out.value.assign(text.substr(begin, end - begin));
    out.first_index = static_cast<int32_t>(begin);
    // Clears what an earlier match left in out, since for_each_match reuses one object. Groups
    // that took no part stay Empty: rc is one more than the highest group set, so (a)|(b)|(c) on
    // "b" gives rc 3, with group 1 unset, group 2 "b" and group 3 never read.
    out.submatches.assign(c.groups, Variant());
    for (uint32_t g = 1; g <= c.groups && static_cast<int>(g) < rc; ++g)
        if (ov[2 * g] != PCRE2_UNSET)
            out.submatches[g - 1] = Variant(text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
    return true;
}

// Calls each for the first match, or for every match in turn when global_ is set. The match object
// is reused, so a callback that keeps it must copy it.
template <class Each>
void RegExp::for_each_match(std::u16string_view text, Each&& each) {
    RegExpMatch m;
    size_t start = 0;
    // start may equal the text's length, so an empty match at the very end is found too: x* on
    // "ab" matches at 0, 1 and 2. Without the step past empty matches below, the same one would be
    // found for ever.
    while (start <= text.size() && find(text, start, m)) {
        each(m);
        if (!global_) return;
        size_t end = static_cast<size_t>(m.first_index) + m.value.size();
        if (m.value.empty()) {
            // Step past an empty match, keeping a surrogate pair whole.
            bool pair = end + 1 < text.size() && text[end] >= 0xD800 && text[end] <= 0xDBFF &&
                        text[end + 1] >= 0xDC00 && text[end + 1] <= 0xDFFF;
            end += pair ? 2 : 1;
        }
        start = end;
    }
}

// Always searches from the beginning, whatever Global says, and remembers no position between
// calls.
bool RegExp::Test(std::u16string_view text) {
    RegExpMatch m;
    return find(text, 0, m);
}

std::vector<RegExpMatch> RegExp::Matches(std::u16string_view text) {
    std::vector<RegExpMatch> out;
    for_each_match(text, [&](const RegExpMatch& m) { out.push_back(m); });
    return out;
}

// Gives an empty collection, not a null object, when nothing matches. The matches are moved out of
// the temporary vector, which lives until the loop ends.
Object RegExp::Execute(std::u16string_view text) {
    std::vector<Variant> objects;
    for (auto& m : Matches(text)) objects.emplace_back(std::make_shared<RegExpMatchObject>(std::move(m)));
    return std::make_shared<VariantArray>(std::move(objects));
}

namespace {

// The replacement text for one match, with its $ forms expanded.
void expand(std::u16string& out, std::u16string_view replacement, const RegExpMatch& m, std::u16string_view text) {
    auto is_digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const size_t groups = m.submatches.size();
    for (size_t i = 0; i < replacement.size(); ++i) {
        char16_t c = replacement[i];
        if (c != u'$' || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        char16_t d = replacement[i + 1];
        size_t begin = static_cast<size_t>(m.first_index), end = begin + m.value.size();
        size_t group = 0, used = 0;
        if (is_digit(d)) {
            size_t one = static_cast<size_t>(d - u'0');
            // Two digits win when that group exists, otherwise one digit is tried: with 12 groups
            // $12 is group 12, with 3 groups it is group 1 followed by "2". $0 names no group and
            // stays as written.
            size_t two = i + 2 < replacement.size() && is_digit(replacement[i + 2])
                             ? one * 10 + static_cast<size_t>(replacement[i + 2] - u'0')
                             : 0;
            if (two >= 1 && two <= groups)
                group = two, used = 2;
            else if (one >= 1 && one <= groups)
                group = one, used = 1;
        }
        if (group) {
            const Variant& g = m.submatches[group - 1];
            // A group that took no part in the match adds nothing.
            if (g.is_string()) out += g.as_string();
        } else if (d == u'$')
            out += u'$', used = 1;
        else if (d == u'&')
            out += m.value, used = 1;
        else if (d == u'`')
            out += text.substr(0, begin), used = 1;
        else if (d == u'\'')
            out += text.substr(end), used = 1;
        // used counts the characters taken after the $, and the loop's own step passes the $
        // itself. For an unknown form only the $ is written, and the next character is handled as
        // ordinary text.
        if (used)
            i += used;
        else
            out += c;
    }
}

}  // namespace

// Copies the gap before each match, then its expansion, and finally the tail, so a text without a
// match comes back unchanged. The character stepped over after an empty match falls into the next
// gap: x* on "ab" with "-" and Global on gives "-a-b-".
std::u16string RegExp::Replace(std::u16string_view text, std::u16string_view replacement) {
    std::u16string out;
    size_t last = 0;
    for_each_match(text, [&](const RegExpMatch& m) {
        size_t begin = static_cast<size_t>(m.first_index);
        out += text.substr(last, begin - last);
        expand(out, replacement, m, text);
        last = begin + m.value.size();
    });
    out += text.substr(last);
    return out;
}

// Must list the same names as Invoke. An empty name finds nothing, as this object has no default
// member.
MemberFlags RegExp::Member(std::u16string_view m) const {
    for (auto name : {u"Pattern", u"IgnoreCase", u"Global", u"Multiline"})
        if (is_member(m, name)) return {false, true, true};
    for (auto name : {u"Test", u"Execute", u"Replace"})
        if (is_member(m, name)) return {true, false, false};
    return {};
}

// Method calls and property reads share one branch, so Test works under either kind. For an
// assignment the argument count is checked before the name, so a wrong count raises 450 even for
// an unknown member.
Variant RegExp::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind == CallKind::PropertyPut) {
        check_arguments(u"RegExp." + std::u16string(m), args, 1, 1);
        if (is_member(m, u"Pattern")) return SetPattern(CStr(args[0])), Variant();
        if (is_member(m, u"IgnoreCase")) return SetIgnoreCase(CBool(args[0])), Variant();
        if (is_member(m, u"Global")) return SetGlobal(CBool(args[0])), Variant();
        if (is_member(m, u"Multiline")) return SetMultiline(CBool(args[0])), Variant();
    } else {
        if (is_member(m, u"Pattern")) return pattern_;
        if (is_member(m, u"IgnoreCase")) return ignore_case_;
        if (is_member(m, u"Global")) return global_;
        if (is_member(m, u"Multiline")) return multiline_;
        if (is_member(m, u"Test")) {
            check_arguments(u"RegExp.Test", args, 1, 1);
            return Test(CStr(args[0]));
        }
        if (is_member(m, u"Execute")) {
            check_arguments(u"RegExp.Execute", args, 1, 1);
            return Execute(CStr(args[0]));
        }
        if (is_member(m, u"Replace")) {
            check_arguments(u"RegExp.Replace", args, 2, 2);
            return Replace(CStr(args[0]), CStr(args[1]));
        }
    }
    no_such_member(ClassName(), m);
}

MemberFlags RegExpMatchObject::Member(std::u16string_view m) const {
    if (m.empty() || is_member(m, u"Value") || is_member(m, u"FirstIndex") || is_member(m, u"Length") ||
        is_member(m, u"SubMatches"))
        return {false, true, false};
    return {};
}

// Read-only: an assignment, or a read with arguments, ends in error 438. An empty name gives
// Value, and each read of SubMatches wraps a fresh copy of the groups.
Variant RegExpMatchObject::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind != CallKind::PropertyPut && args.empty()) {
        if (m.empty() || is_member(m, u"Value")) return match_.value;
        if (is_member(m, u"FirstIndex")) return match_.first_index;
        if (is_member(m, u"Length")) return static_cast<int32_t>(match_.value.size());
        if (is_member(m, u"SubMatches")) return Variant(std::make_shared<VariantArray>(match_.submatches));
    }
    no_such_member(ClassName(), m);
}

}  // namespace automation
