// A snapshot of values that for-each walks: what a NewEnum property hands out, so that
// new Enumerator(obj.NewEnum) visits the values in order. It has no members of its own.
#pragma once

#include <vector>

#include "automation/dispatch.h"
#include "automation/platform_members.h"

namespace automation {

class Enumeration final : public Dispatch {
public:
    explicit Enumeration(std::vector<Variant> values) : values_(std::move(values)) {}

    std::u16string ClassName() const override { return u"Enumeration"; }
    Variant Invoke(std::u16string_view member, CallKind, std::span<Variant>) override {
        no_such_member(ClassName(), member);
    }
    MemberFlags Member(std::u16string_view) const override { return {}; }
    std::unique_ptr<Enumerator> NewEnum() override { return std::make_unique<VectorEnumerator>(values_); }

private:
    std::vector<Variant> values_;
};

}  // namespace automation
