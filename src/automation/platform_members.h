// Small helpers for the hand-written platform objects (Collection, Dictionary, RegExp): member
// name matching and argument count checks with the platform's errors.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace automation {

// Walks a vector of values for for-each.
class VectorEnumerator final : public Enumerator {
public:
    explicit VectorEnumerator(std::vector<Variant> values) : values_(std::move(values)) {}
    bool Next(Variant& out) override {
        if (next_ >= values_.size()) return false;
        out = values_[next_++];
        return true;
    }

private:
    std::vector<Variant> values_;
    size_t next_ = 0;
};

inline bool is_member(std::u16string_view name, std::u16string_view wanted) {
    return equals_ignore_case(name, wanted);
}

// Raises 450 unless least <= args.size() <= most.
void check_arguments(std::u16string_view label, std::span<Variant> args, size_t least, size_t most);
// Error 450: "LABEL takes LEAST[ to MOST] argument(s), GIVEN given".
[[noreturn]] void wrong_argument_count(std::u16string_view label, size_t given, size_t least, size_t most);
[[noreturn]] void no_such_member(std::u16string_view class_name, std::u16string_view member);

}  // namespace automation
