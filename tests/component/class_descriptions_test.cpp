/*
 * Checks the class descriptions that late binding depends on, first those of the registered
 * classes and then small ones built around Probe. A description keeps its mistakes as texts in its
 * problems list, and most tests here pass or fail on what that list holds. For Probe the order is
 * fixed: describe through a ClassBuilder, call build, run check_description on the result, then
 * read problems.
 */
#include <gtest/gtest.h>

#include <functional>

#include "automation/strings.h"
#include "component/binder.h"
#include "support/late_bound.h"

using automation::Variant;
using component::ClassBuilder;
using component::optional;

namespace {

// Each problem starts on a new indented line, so the list reads well after the prog id or case
// name printed before it.
std::string joined(const std::vector<std::u16string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + automation::to_utf8(p);
    return out;
}

// Every class the library and the host bind, built from its registration and checked.
TEST(ClassDescriptions, EveryBoundClassIsWellDescribed) {
    std::vector<std::u16string> names;
    for (component::DescriptionSource source : component::described_classes()) {
        const component::ClassDescription& d = source();
        names.push_back(d.name);
        EXPECT_TRUE(d.problems.empty()) << automation::to_utf8(d.prog_id) << joined(d.problems);
    }
    // An empty list of classes would pass the loop above without a single check, so some classes
    // must be present by name.
    for (std::u16string_view wanted :
         {u"address", u"FormValidator", u"cMD5", u"Encoder", u"Request", u"Response", u"Server"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << automation::to_utf8(wanted);
}

// The parameter types cover the rules under test: a number, a text, a Variant that may be omitted
// without a default, and an object that takes no plain value as its default.
struct Probe {
    int32_t Two(int32_t a, const std::u16string& b) { return a + static_cast<int32_t>(b.size()); }
    std::u16string Any(Variant v) { return automation::TypeName(v); }
    void Take(std::shared_ptr<automation::Dispatch>) {}
};

// Each broken description names the class, the member and what is wrong with it.
TEST(ClassDescriptions, MistakesAreNamed) {
    using Describe = std::function<void(ClassBuilder<Probe>&)>;
    struct Case {
        const char* what;
        Describe describe;
        // A fragment searched for inside the reported text, so an entry may stop before the
        // message ends, as the one with the open bracket does.
        std::u16string problem;
    };
    const Case cases[] = {
        {"too few names", [](auto& b) { b.method(u"Two", &Probe::Two, {u"a"}); },
         u"Probe.Two: 1 argument names for the 2 parameters of its C++ function"},
        {"too many names",
         [](auto& b) {
             b.method(u"Any", &Probe::Any, {u"v", u"w"});
         },
         u"Probe.Any: 2 argument names for the 1 parameters of its C++ function"},
        {"argument named twice",
         [](auto& b) {
             b.method(u"Two", &Probe::Two, {u"a", u"A"});
         },
         u"Probe.Two: argument A is named twice"},
        {"nameless argument",
         [](auto& b) {
             b.method(u"Two", &Probe::Two, {u"a", u""});
         },
         u"Probe.Two: argument 2 has no name"},
        {"member twice", [](auto& b) { b.method(u"Any", &Probe::Any, {u"v"}).method(u"ANY", &Probe::Any, {u"v"}); },
         u"Probe.ANY: described twice as a method"},
        {"default of the wrong type",
         [](auto& b) {
             b.method(u"Two", &Probe::Two, {optional(u"a", u"many"), optional(u"b", u"")});
         },
         u"Probe.Two: argument a: the default \"many\" is not a Long (Type mismatch"},
        {"typed optional without default",
         [](auto& b) {
             b.method(u"Two", &Probe::Two, {u"a", optional(u"b")});
         },
         u"Probe.Two: argument b: is optional with no default, but its type String needs one"},
        {"object default", [](auto& b) { b.method(u"Take", &Probe::Take, {optional(u"o", int32_t{1})}); },
         u"Probe.Take: argument o: the default is not an object"},
        {"required after optional",
         [](auto& b) {
             b.method(u"Two", &Probe::Two, {optional(u"a", 1), u"b"});
         },
         u"Probe.Two: argument b has no default but follows the optional argument a"},
        {"unknown default member", [](auto& b) { b.method(u"Any", &Probe::Any, {u"v"}).default_member(u"Value"); },
         u"Probe: the default member Value is not described"},
    };
    for (const Case& c : cases) {
        // A new builder for each case keeps one mistake from turning up in the next.
        ClassBuilder<Probe> builder(u"Probe");
        c.describe(builder);
        auto info = builder.build();
        component::check_description(*info);
        // This has to be fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(info->problems.empty()) << c.what;
        EXPECT_NE(info->problems.front().find(c.problem), std::u16string::npos) << c.what << joined(info->problems);
    }
}

TEST(ClassDescriptions, SoundOptionalArgumentsPass) {
    ClassBuilder<Probe> builder(u"Probe");
    // Defaults need only be convertible: the text 12 becomes the number for a, and the number 3
    // becomes text for b. v and o go without a default, which their Variant and object types
    // allow, and any matches the member Any despite its case.
    builder.method(u"Two", &Probe::Two, {optional(u"a", u"12"), optional(u"b", 3)})
        .method(u"Any", &Probe::Any, {optional(u"v")})
        .method(u"Take", &Probe::Take, {optional(u"o")})
        .default_member(u"any");
    auto info = builder.build();
    component::check_description(*info);
    EXPECT_TRUE(info->problems.empty()) << joined(info->problems);
}

// A class that was never described cannot be wrapped; the program goes on.
TEST(ClassDescriptions, UndescribedClassRaises429) {
    // This type is never given to a ClassBuilder, so wrap has no description for it and must raise
    // an automation error.
    struct Undescribed {};
    EXPECT_EQ(test_support::error_number_of([] { component::wrap(std::make_shared<Undescribed>()); }),
              automation::err::CannotCreateObject);
}

}  // namespace
