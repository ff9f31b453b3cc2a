/*
 * Describes a small C++ class with ClassBuilder, registers it with the factory and then uses it
 * only through Invoke, as late-bound code would. A call goes by member name to the description,
 * which converts the Variant arguments to the C++ parameter types, runs the method, and puts the
 * result and any by-reference argument back into Variants. The error tests check the numbers
 * callers see, and that messages name the class, member and argument from the description. Each
 * test asks the factory for its own object.
 */
#include "component/binder.h"

#include <gtest/gtest.h>

#include "automation/argument_error.h"
#include "automation/factory.h"
#include "support/late_bound.h"

using namespace automation;

namespace {

// A small class bound the way the library's classes are.
struct BinderSample {
    // Bound as a field, so property get and put reach it with no accessor methods.
    std::u16string sName = u"start";
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    std::u16string Greet(const std::u16string& who, const std::u16string& greeting) { return greeting + u", " + who; }
    // The non-const reference is what lets the changed text travel back to the caller's Variant.
    // Empty text stays empty, since substr may start at the end.
    void Shorten(std::u16string& text) { text = text.substr(0, 1); }
    // Holds at most 32767, which the overflow check below relies on.
    int16_t Narrow(int16_t v) { return v; }
    // A Variant parameter takes its argument unconverted, so even Null arrives here and can be
    // named.
    std::u16string Describe(Variant v) { return TypeName(v); }
    // Refuses its second argument by position, as the library's classes do.
    void Refuse(int32_t, const std::u16string& b) { raise_for(1, err::InvalidCall, u"'" + b + u"' is refused"); }
};

// Argument names are listed in the order of the C++ parameters and are the ones error messages
// use: Refuse calls its second parameter b, but callers read "reason".
component::ClassBuilder<BinderSample> describe_sample() {
    using S = BinderSample;
    return std::move(component::ClassBuilder<S>(u"BinderSample")
                         .method(u"Add", &S::Add, {u"a", u"b"})
                         .method(u"Greet", &S::Greet, {u"who", component::optional(u"greeting", u"Hello")})
                         .method(u"Shorten", &S::Shorten, {u"text"})
                         .method(u"Narrow", &S::Narrow, {u"v"})
                         .method(u"Describe", &S::Describe, {u"v"})
                         .method(u"Refuse", &S::Refuse, {u"a", u"reason"})
                         .field(u"sName", &S::sName)
                         .default_member(u"sName"));
}

// Ties the class to its description so that the factory can create it; the first test asserts the
// flag this leaves behind.
TAMBERLO257_REGISTER(BinderSample, describe_sample);

// The class name is written in lower case here, so every test also relies on creation ignoring
// case.
Object make() {
    return Factory::instance().create(u"TAMBERLO257.bindersample");
}

}  // namespace

TEST(Binder, CallsByNameWithConversions) {
    ASSERT_TRUE(tamberlo257_registered_BinderSample);
    Object o = make();
    EXPECT_EQ(o->ClassName(), u"BinderSample");
    EXPECT_EQ(o->InterfaceName(), u"_BinderSample");
    // Text and a Double both have to become int32_t for Add: 2 + 3 = 5.
    Variant args[] = {Variant(u"2"), Variant(3.0)};
    EXPECT_EQ(o->Invoke(u"add", CallKind::Method, args), Variant(int32_t{5}));
    Variant one[] = {Variant(u"Ann")};
    EXPECT_EQ(o->Invoke(u"Greet", CallKind::Method, one), Variant(u"Hello, Ann"));
    // An optional argument passed as missing takes its default just as one left off the end does.
    Variant with_missing[] = {Variant(u"Ann"), Variant::missing()};
    EXPECT_EQ(o->Invoke(u"Greet", CallKind::Method, with_missing), Variant(u"Hello, Ann"));
    Variant any[] = {Variant::null()};
    EXPECT_EQ(o->Invoke(u"Describe", CallKind::Method, any), Variant(u"Null"));
}

TEST(Binder, ByReferenceWriteBack) {
    Object o = make();
    Variant args[] = {Variant(u"Sarah Jane")};
    o->Invoke(u"Shorten", CallKind::Method, args);
    EXPECT_EQ(args[0], Variant(u"S"));
    Variant number[] = {Variant(int32_t{42})};  // converted to text in the caller's variable
    o->Invoke(u"Shorten", CallKind::Method, number);
    // The number became the text 42, was cut to 4, and replaced the Integer in the caller's
    // variable, type included.
    EXPECT_EQ(number[0], Variant(u"4"));
}

TEST(Binder, PropertiesAndDefaultMember) {
    Object o = make();
    Variant value[] = {Variant(u"changed")};
    o->Invoke(u"SNAME", CallKind::PropertyPut, value);
    EXPECT_EQ(o->Invoke(u"sName", CallKind::PropertyGet, {}), Variant(u"changed"));
    EXPECT_EQ(o->Invoke(u"", CallKind::PropertyGet, {}), Variant(u"changed"));
    // Converting an object to text reads its default member, here sName.
    EXPECT_EQ(CStr(Variant(o)), u"changed");
}

TEST(Binder, Errors) {
    Object o = make();
    EXPECT_EQ(test_support::error_number_of([&] { o->Invoke(u"Missing", CallKind::Method, {}); }), err::NoSuchMember);
    Variant three[] = {Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{3})};
    EXPECT_EQ(test_support::error_number_of([&] { o->Invoke(u"Add", CallKind::Method, three); }),
              err::WrongArgumentCount);
    // Only the first argument is at fault, so the message checked at the end of this test must
    // name a and not b.
    Variant bad[] = {Variant(u"x"), Variant(int32_t{1})};
    EXPECT_EQ(test_support::error_number_of([&] { o->Invoke(u"Add", CallKind::Method, bad); }), err::TypeMismatch);
    // 40000 fits the int32_t it is passed in but not the int16_t parameter, so the conversion must
    // refuse it rather than wrap.
    Variant big[] = {Variant(int32_t{40000})};
    EXPECT_EQ(test_support::error_number_of([&] { o->Invoke(u"Narrow", CallKind::Method, big); }), err::Overflow);
    // Missing in a required argument, typed or Variant, is 449 with the argument named.
    Variant omitted[] = {Variant::missing(), Variant(int32_t{1})};
    EXPECT_EQ(test_support::error_number_of([&] { o->Invoke(u"Add", CallKind::Method, omitted); }),
              err::ArgumentNotOptional);
    // Describe accepts any value, Null included, but a missing argument is no value and is refused
    // before the method runs.
    Variant omitted_any[] = {Variant::missing()};
    test_support::Failure f = test_support::failure_of([&] { o->Invoke(u"Describe", CallKind::Method, omitted_any); });
    EXPECT_EQ(f.number, err::ArgumentNotOptional);
    EXPECT_EQ(f.description, u"BinderSample.Describe: argument v: Argument not optional");
    EXPECT_EQ(test_support::error_number_of([] { Factory::instance().create(u"tamberlo257.NoSuchClass"); }),
              err::CannotCreateObject);
    // The same failing call once more, this time for the source and the wording, which the number
    // alone does not show.
    try {
        o->Invoke(u"Add", CallKind::Method, bad);
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), u"tamberlo257.BinderSample");
        EXPECT_NE(e.description().find(u"BinderSample.Add: argument a"), std::u16string::npos);
    }
}

// An error raised about an argument by position is worded with the names of the description.
TEST(Binder, ArgumentErrorsNameClassMemberAndArgument) {
    Object o = make();
    // Refuse raises for position 1, counted from zero, without knowing any names. The binder turns
    // that into the class, member and argument, and the standard text for the number comes before
    // the detail.
    test_support::Failure f = test_support::failure_of([&] {
        Variant args[] = {Variant(int32_t{1}), Variant(u"x")};
        o->Invoke(u"refuse", CallKind::Method, args);
    });
    EXPECT_EQ(f.number, err::InvalidCall);
    EXPECT_EQ(f.description,
              u"BinderSample.Refuse: argument reason: Invalid procedure call or argument: 'x' is refused");
    EXPECT_EQ(f.source, u"tamberlo257.BinderSample");
}
