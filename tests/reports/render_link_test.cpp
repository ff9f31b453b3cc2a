// The render link of a page instance, built on the demo report (render page "/reports/render.page")
// and on small reports of the test's own.
#include <gtest/gtest.h>

#include "automation/error.h"
#include "automation/strings.h"
#include "base/md5.h"
#include "report_objects.h"
#include "support/late_bound.h"
#include "support/test_database.h"

namespace {

using namespace report_test;
using test_support::error_number_of;
using test_support::Seed;
using test_support::TestDatabase;

const std::u16string kKey = u"s3cret";

std::u16string sum(const std::u16string& value, const std::u16string& key = kKey) {
    return base::md5_hex(value + key);
}

class RenderLink : public ::testing::Test {
protected:
    // Report 2 with three text definitions (pass names pA, pB, pC, default values A, B, C) and page
    // instance 10 of it with no saved values; report 3 with page instance 11 and no definitions.
    void SetUp() override {
        db_.exec(
            u"INSERT INTO report (Report_REF, ReportName, ASPFileNameNew) VALUES (2, 'Three', 'show.page')\r\n"
            u"INSERT INTO report (Report_REF, ReportName, ASPFileNameNew) VALUES (3, 'None', 'none.page')\r\n"
            u"INSERT INTO report_parameter_definition (ReportParameterDefinition_REF, Report_REF, ParameterName, "
            u"ParameterPassName, ParameterDefaultValue, ParameterValueType, ParameterOrder) VALUES "
            u"(21, 2, 'First', 'pA', 'A', 3, 1), (22, 2, 'Second', 'pB', 'B', 3, 2), "
            u"(23, 2, 'Third', 'pC', 'C', 3, 3)\r\n"
            u"INSERT INTO report_page_instance (ReportPageInstance_Ref, Report_REF, PageName, PageReport_REF) "
            u"VALUES (10, 2, 'p', 1), (11, 3, 'q', 1)");
    }
    Object setup(int16_t report, int16_t page) {
        Object r = make(u"Report");
        invoke(r, u"SetupReportToRender", {Variant(report), Variant(page)});
        return r;
    }
    static std::u16string link(const Object& report, std::vector<Variant> args = {Variant(kKey)}) {
        return automation::CStr(invoke(report, u"ReportRenderURL", std::move(args)));
    }
    static Object parameter(const Object& report, const char16_t* key) {
        return object(
            invoke(object(get(object(invoke(report, u"CurrentPageInstance")), u"ParameterSet")), u"", {Variant(key)}));
    }

    TestDatabase db_{Seed::Demo};
};

TEST_F(RenderLink, EachParameterCarriesItsChecksumAndDatesTheirParts) {
    Object report = setup(1, 2);
    EXPECT_EQ(get(report, u"ReportUserContext"), Variant(u"Unknown"));
    // Page instance 2: the boolean definition without a saved row, then the saved rows in order.
    const std::u16string expected = u"/reports/render.page?pLapsed=False&PCheckSum1=" + sum(u"False") +  //
                                    u"&pTown=York&PCheckSum2=" + sum(u"York") +                          //
                                    u"&pJoined=2004%2D03%2D05&PCheckSum3=" + sum(u"2004-03-05") +        //
                                    u"&pJoinedD=5&PCheckSum3D=" + sum(u"5") + u"&pJoinedM=3&PCheckSum3M=" + sum(u"3") +
                                    u"&pJoinedY=2004&PCheckSum3Y=" + sum(u"2004") + u"&PCheckSumDateCheck3=Y" +  //
                                    u"&pPoints=25&PCheckSum4=" + sum(u"25") +                                    //
                                    u"&pRunAt=05%2F03%2F2004+14%3A30%3A00&PCheckSum5=" + sum(u"05/03/2004 14:30:00") +
                                    u"&pRunAtD=5&PCheckSum5D=" + sum(u"5") + u"&pRunAtM=3&PCheckSum5M=" + sum(u"3") +
                                    u"&pRunAtY=2004&PCheckSum5Y=" + sum(u"2004") + u"&PCheckSumDateCheck5=Y" +  //
                                    u"&ParamCount=5";
    EXPECT_EQ(link(report), expected);
    // Without a page reference the current one serves; with one, that page instance.
    EXPECT_EQ(link(report, {Variant(kKey), Variant(int16_t{2})}), expected);
    EXPECT_NE(link(report, {Variant(kKey), Variant(int16_t{1})}), expected);
    // An empty key gives the digests of the values alone.
    EXPECT_NE(link(report, {Variant(u"")}).find(u"&PCheckSum2=" + base::md5_hex(u"York")), std::u16string::npos);
}

TEST_F(RenderLink, ValuesComeFromTemporaryThenUserDefinedParameters) {
    Object report = setup(2, 10);
    Object page = object(invoke(report, u"CurrentPageInstance"));
    auto first_block = [&](const std::u16string& encoded, const std::u16string& value) {
        return u"show.page?pA=" + encoded + u"&PCheckSum1=" + sum(value) + u"&pB=";
    };
    EXPECT_EQ(link(report).rfind(first_block(u"A", u"A"), 0), 0u);
    // A user-defined parameter named by the definition name "First" replaces the value ...
    invoke(page, u"AddUserDefinedParameter", {u"first", u"from user"});
    EXPECT_EQ(link(report).rfind(first_block(u"from+user", u"from user"), 0), 0u);
    // ... and a temporary parameter named by the value itself takes precedence.
    invoke(page, u"AddTempParameter", {u"a", u"from temp"});
    EXPECT_EQ(link(report).rfind(first_block(u"from+temp", u"from temp"), 0), 0u);
}

TEST_F(RenderLink, NullValuesLeaveAnEmptyBlockAndBadDatesNoParts) {
    Object report = setup(2, 10);
    put(parameter(report, u"22"), u"ParameterValue", Variant(u"[/NULL]"));
    EXPECT_EQ(link(report),
              u"show.page?pA=A&PCheckSum1=" + sum(u"A") + u"&&pC=C&PCheckSum3=" + sum(u"C") + u"&ParamCount=3");
    // Letter case counts in "[/NULL]".
    put(parameter(report, u"22"), u"ParameterValue", Variant(u"[/null]"));
    EXPECT_NE(link(report).find(u"pB=%5B%2Fnull%5D&"), std::u16string::npos);

    // A date parameter whose value is no date is sent without parts; the other date forms have them.
    const struct {
        const char16_t* value;
        bool parts;
    } dates[] = {{u"31/02/2004", false}, {u"not a date", false}, {u"05 Mar 2004", true}, {u"2004-03-05 10:00", true}};
    for (const auto& d : dates) {
        Object c = parameter(report, u"23");
        put(c, u"ParameterDataType", Variant(int32_t{6}));
        put(c, u"ParameterValue", Variant(d.value));
        const std::u16string url = link(report);
        EXPECT_EQ(url.find(u"&PCheckSumDateCheck3=Y") != std::u16string::npos, d.parts) << automation::to_utf8(d.value);
        if (d.parts) {
            EXPECT_NE(url.find(u"&pCD=5&PCheckSum3D=" + sum(u"5") + u"&pCM=3&"), std::u16string::npos);
        }
    }
}

TEST_F(RenderLink, PageInstanceWithoutParametersAndMissingPageInstances) {
    EXPECT_EQ(link(setup(3, 11)), u"none.page?&ParamCount=0");
    Object report = setup(2, 99);  // nothing checks the page given to the set-up ...
    EXPECT_EQ(error_number_of([&] { link(report); }), automation::err::InvalidCall);  // ... until the link
    Object loaded = make(u"Report");
    invoke(loaded, u"LoadReport", {Variant(int16_t{2})});
    EXPECT_EQ(error_number_of([&] { link(loaded); }), automation::err::InvalidCall);  // no current page instance
    EXPECT_NE(link(loaded, {Variant(kKey), Variant(int16_t{10})}).find(u"pA=A"), std::u16string::npos);
}

}  // namespace
