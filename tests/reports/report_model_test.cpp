// The in-memory side of the report classes: initial values, the apostrophe conventions, the keyed
// parameter lists of a page instance and the URL encoding of the render link.
#include <gtest/gtest.h>

#include "automation/error.h"
#include "report_objects.h"
#include "reports/report.h"
#include "support/late_bound.h"

namespace {

using namespace report_test;
using test_support::error_number_of;

TEST(ReportModel, NewParameterHoldsItsInitialValues) {
    // Created by name and never loaded, so each value read below comes from construction alone.
    Object p = make(u"ReportParameter");
    const struct {
        const char16_t* property;
        Variant value;
    } cases[] = {
        {u"ParameterRef", int16_t{0}},
        {u"ParameterDefinitionRef", int16_t{0}},
        {u"ParameterUserDefined", false},
        {u"ParameterName", u""},
        {u"ParameterValue", u""},
        {u"ParameterDataType", int32_t{7}},
        {u"ParameterPrompt", u""},
        {u"ParameterDefPassName", u""},
        {u"ParameterDefName", u""},
        {u"ParameterDefDefaultValue", u""},
        {u"ParameterDefValueType", int32_t{7}},
        {u"ParameterDefOrder", int16_t{0}},
        {u"ParameterDefPrompt", u""},
        {u"ParameterUserContext", u""},
        {u"ParameterPublic", false},
    };
    for (const auto& c : cases) EXPECT_EQ(get(p, c.property), c.value) << automation::to_utf8(c.property);
}

// Which text properties read back un-doubled, and the value's trimming and conversion to text.
TEST(ReportModel, TextPropertiesFollowTheApostropheConventions) {
    // One text carries both a doubled apostrophe and outer spaces, so un-doubling and trimming
    // show separately. Of the properties listed, only ParameterValue also loses the spaces.
    const std::u16string written = u"  O''Brien  ";
    const struct {
        const char16_t* cls;
        const char16_t* property;
        Variant reads;
    } cases[] = {
        {u"ReportParameter", u"ParameterValue", u"O'Brien"},
        {u"ReportParameter", u"ParameterName", u"  O'Brien  "},
        {u"ReportParameter", u"ParameterPrompt", u"  O'Brien  "},
        {u"ReportParameter", u"ParameterDefName", u"  O'Brien  "},
        {u"ReportParameter", u"ParameterDefPrompt", u"  O'Brien  "},
        {u"ReportParameter", u"ParameterUserContext", u"  O'Brien  "},
        {u"ReportParameter", u"ParameterDefPassName", written},
        {u"ReportParameter", u"ParameterDefDefaultValue", written},
        {u"ReportPageInstance", u"PageName", u"  O'Brien  "},
        {u"ReportPageInstance", u"ReportPageUserContext", u"  O'Brien  "},
        {u"Report", u"ReportName", written},
        {u"Report", u"ReportUserContext", written},
        {u"ReportOriginalParameter", u"ParameterName", written},
        {u"ReportPageInstanceTpParam", u"ParameterValue", written},
    };
    for (const auto& c : cases) {
        // A new object for each row keeps one property's write from affecting another's reading.
        Object o = make(c.cls);
        put(o, c.property, Variant(written));
        EXPECT_EQ(get(o, c.property), c.reads) << automation::to_utf8(c.property);
    }

    // Name and user context are kept apart: writing the second leaves the first as it was.
    Object p = make(u"ReportParameter");
    put(p, u"ParameterName", Variant(u"Town"));
    put(p, u"ParameterUserContext", Variant(u"it''s me"));
    EXPECT_EQ(get(p, u"ParameterUserContext"), Variant(u"it's me"));
    EXPECT_EQ(get(p, u"ParameterName"), Variant(u"Town"));
    put(p, u"ParameterValue", Variant(int32_t{5}));
    EXPECT_EQ(get(p, u"ParameterValue"), Variant(u"5"));
    // The value holds "5" at this point, so the "" read next shows that null replaced it and is
    // not just the initial value.
    put(p, u"ParameterValue", Variant::null());
    EXPECT_EQ(get(p, u"ParameterValue"), Variant(u""));
}

TEST(ReportModel, NewReportHasNoDefinitionsUntilLoaded) {
    Object r = make(u"Report");
    EXPECT_EQ(get(r, u"ReportStatus"), Variant(int32_t{0}));
    EXPECT_EQ(get(r, u"PageInstanceCount"), Variant(int16_t{0}));
    // The page instance count answers 0 before a load, but the original parameters do not exist
    // yet, so even asking for their count fails.
    EXPECT_EQ(error_number_of([&] { get(r, u"OriginalParameterCount"); }), automation::err::ObjectNotSet);
    EXPECT_EQ(error_number_of([&] { invoke(r, u"OriginalParameterItem", {Variant(int32_t{1})}); }),
              automation::err::ObjectNotSet);
    // A missing current page instance is reported as an invalid call, unlike the original
    // parameters above.
    EXPECT_EQ(error_number_of([&] { invoke(r, u"CurrentPageInstance"); }), automation::err::InvalidCall);
    // A parameter set cannot be created by name. It is obtained from the ParameterSet property of
    // a page instance.
    EXPECT_EQ(error_number_of([&] { make(u"ReportParameterSet"); }), automation::err::CannotCreateObject);
}

TEST(ReportModel, ParameterSetIsTheSameObjectForThePageInstancesLife) {
    Object page = make(u"ReportPageInstance");
    Object first = object(get(page, u"ParameterSet"));
    Object again = object(get(page, u"ParameterSet"));
    EXPECT_EQ(get(first, u"ParameterCount"), Variant(int16_t{0}));
    // Asserted first, because two empty results would also compare equal on the next line. The
    // comparison is between the objects behind the two handles.
    ASSERT_TRUE(impl_of<reports::ReportParameterSet>(first));
    EXPECT_EQ(impl_of<reports::ReportParameterSet>(first), impl_of<reports::ReportParameterSet>(again));
    // Adding a parameter needs the database; without a connection string it fails, adding nothing.
    EXPECT_NE(error_number_of([&] {
                  invoke(first, u"AddParameter", {Variant(int16_t{1}), false, u"n", u"v", u"p", Variant(int32_t{3})});
              }),
              0);
    // The failed call left no half-added parameter behind.
    EXPECT_EQ(get(first, u"ParameterCount"), Variant(int16_t{0}));
    EXPECT_EQ(error_number_of([&] { invoke(first, u"Item", {Variant(u"1")}); }), automation::err::InvalidCall);
}

// The temporary and the user-defined parameters behave alike; each is checked on both families.
TEST(ReportModel, PageInstanceParametersAreKeyedWithoutRegardToCase) {
    // The member names of each family, so that one body of checks serves both.
    const struct {
        const char16_t *add, *item, *remove, *exists;
    } families[] = {
        {u"AddTempParameter", u"PageInstanceTempParameterItem", u"RemoveTempParameter",
         u"CheckInstanceTempParameterExists"},
        {u"AddUserDefinedParameter", u"PageInstanceUserDefinedParameterItem", u"RemoveUserDefinedParameter",
         u"CheckInstanceUserDefinedParameterExists"},
    };
    for (const auto& f : families) {
        // Adds the family's name to any failure message, since both families run through the same
        // lines.
        SCOPED_TRACE(automation::to_utf8(f.add));
        Object page = make(u"ReportPageInstance");
        invoke(page, f.add, {u"Town", u"Leeds"});
        invoke(page, f.add, {u"Points", u"10"});
        // After this call the list holds Points at position 1 and TOWN at position 2, and the key
        // keeps its latest spelling.
        invoke(page, f.add, {u"TOWN", u"York"});  // replaces, and moves to the end
        Object last = object(invoke(page, f.item, {Variant(int32_t{2})}));
        EXPECT_EQ(get(last, u"ParameterKey"), Variant(u"TOWN"));
        EXPECT_EQ(get(last, u"ParameterValue"), Variant(u"York"));
        EXPECT_EQ(get(object(invoke(page, f.item, {u"town"})), u"ParameterValue"), Variant(u"York"));

        // A text index is a key and a number is a position from 1 to 2 here. Positions 0 and 3,
        // null and an empty variant all answer false and raise nothing.
        const struct {
            Variant index;
            bool exists;
        } checks[] = {
            {u"tOwN", true},     {u"Never", false},   {int32_t{1}, true},       {int32_t{2}, true},
            {int32_t{3}, false}, {int32_t{0}, false}, {Variant::null(), false}, {Variant(), false},
        };
        for (const auto& c : checks) EXPECT_EQ(invoke(page, f.exists, {c.index}), Variant(c.exists));

        EXPECT_EQ(error_number_of([&] { invoke(page, f.item, {u"Never"}); }), automation::err::InvalidCall);
        // Reading an item is stricter than asking whether it exists: an unknown key is an invalid
        // call, and a position past the end is a subscript error.
        EXPECT_EQ(error_number_of([&] { invoke(page, f.item, {Variant(int32_t{3})}); }),
                  automation::err::SubscriptOutOfRange);
        EXPECT_EQ(error_number_of([&] { invoke(page, f.remove, {u"Never"}); }), automation::err::InvalidCall);
        // Position 1 is Points, so TOWN is what remains, and it is still found as "Town".
        invoke(page, f.remove, {Variant(int32_t{1})});
        EXPECT_EQ(invoke(page, f.exists, {u"Points"}), Variant(false));
        EXPECT_EQ(invoke(page, f.exists, {u"Town"}), Variant(true));
    }
}

TEST(ReportModel, LookupFailuresNameTheListAndTheKey) {
    Object page = make(u"ReportPageInstance");
    // Caught by hand because the description and the source are needed as well as the error
    // itself.
    try {
        invoke(page, u"PageInstanceTempParameterItem", {u"Missing"});
        // Ends the test if the lookup succeeds, since there would be no error to examine.
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_NE(e.description().find(u"temporary parameters"), std::u16string::npos);
        // The key is quoted as the caller wrote it, and the source gives the class by the name
        // used to create it.
        EXPECT_NE(e.description().find(u"'Missing'"), std::u16string::npos);
        EXPECT_EQ(e.source(), u"tamberlo257.ReportPageInstance");
    }
}

TEST(ReportModel, UrlValuesKeepLettersAndDigitsAndEncodeTheRestInWindows1252) {
    // A space becomes "+", so a real plus must become "%2B" to stay distinct. Hyphen, underscore
    // and dot are encoded too. Each character gives one byte: é is E9 and the euro sign is 80, so
    // "%805" is the euro sign followed by the digit 5.
    const struct {
        std::u16string text, encoded;
    } cases[] = {
        {u"Leeds2024", u"Leeds2024"},
        {u"a b", u"a+b"},
        {u"&=%+", u"%26%3D%25%2B"},
        {u"\t", u"%09"},
        {u"O'Brien-x_y.z", u"O%27Brien%2Dx%5Fy%2Ez"},
        {u"caf\u00e9 \u20ac5", u"caf%E9+%805"},
        {u"\u0141", u"%3F"},  // no Windows-1252 form: the platform's "?"
        {u"", u""},
    };
    // Called on the class itself, so the encoding is checked without a report or a database.
    for (const auto& c : cases) EXPECT_EQ(reports::Report::EncodeUrlValue(c.text), c.encoded);
}

}  // namespace
