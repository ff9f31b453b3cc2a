// The scripting platform's regular-expression object: Pattern, IgnoreCase, Global, Multiline,
// Test, Execute (a collection of Match objects with Value, FirstIndex, Length and SubMatches) and
// Replace. Patterns use the platform's syntax; they run on PCRE2 over UTF-16, with the differences
// translated: an escaped letter that is not one of the platform's escapes stands for the letter,
// "\v" is the vertical tab, "\uXXXX" a character, "[]" matches nothing and "[^]" any character,
// "$" matches only at the end (or at line ends with Multiline), and "." stops at CR and LF.
// Positions and lengths count UTF-16 code units. An invalid pattern fails with error 5017.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"

namespace automation {

struct RegExpMatch {
    std::u16string value;
    int32_t first_index = 0;          // 0-based
    std::vector<Variant> submatches;  // a group that took no part reads as Empty
};

class RegExp final : public Dispatch {
public:
    RegExp();
    explicit RegExp(std::u16string pattern, bool ignore_case = false, bool global = false);
    ~RegExp() override;

    const std::u16string& Pattern() const { return pattern_; }
    void SetPattern(std::u16string pattern);
    bool IgnoreCase() const { return ignore_case_; }
    void SetIgnoreCase(bool on);
    bool Global() const { return global_; }
    void SetGlobal(bool on) { global_ = on; }
    bool Multiline() const { return multiline_; }
    void SetMultiline(bool on);

    // True when the pattern matches anywhere in the text.
    bool Test(std::u16string_view text);
    // Every match with Global, otherwise the first one only.
    std::vector<RegExpMatch> Matches(std::u16string_view text);
    // The Matches as the platform's collection of Match objects (0-based Item, Count, for-each).
    Object Execute(std::u16string_view text);
    // Replaces every match with Global, otherwise the first; the replacement may hold $1..$99,
    // $& (the match), $` (the text before it), $' (the text after it) and $$ (a dollar sign).
    std::u16string Replace(std::u16string_view text, std::u16string_view replacement);

    std::u16string ClassName() const override { return u"RegExp"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;

private:
    struct Compiled;
    Compiled& compiled();
    // The match starting at or after start; false when there is none.
    bool find(std::u16string_view text, size_t start, RegExpMatch& out);
    // Calls each(match) for every match (or the first), in order.
    template <class Each>
    void for_each_match(std::u16string_view text, Each&& each);

    std::u16string pattern_;
    bool ignore_case_ = false, global_ = false, multiline_ = false;
    std::unique_ptr<Compiled> compiled_;  // rebuilt when the pattern or an option changes
};

// One match as the platform's Match object: Value (the default member), FirstIndex, Length,
// SubMatches.
class RegExpMatchObject final : public Dispatch {
public:
    explicit RegExpMatchObject(RegExpMatch match) : match_(std::move(match)) {}
    const RegExpMatch& match() const { return match_; }

    std::u16string ClassName() const override { return u"Match"; }
    Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) override;
    MemberFlags Member(std::u16string_view member) const override;

private:
    RegExpMatch match_;
};

}  // namespace automation
