// Loading and saving reports, page instances and parameter sets through the report procedures, on
// the embedded back end and through ODBC, on the demo data: report 1 with definitions 1 to 5, page
// instance 1 (saved values for definitions 1 and 2) and page instance 2 (saved values for 1, 2, 4, 5).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/error.h"
#include "report_objects.h"
#include "reports/report.h"
#include "shared/module_state.h"
#include "shared/text_helpers.h"
#include "support/late_bound.h"
#include "support/test_database.h"

namespace {

using namespace report_test;
using test_support::error_number_of;
using test_support::Seed;
using test_support::TestDatabase;

// Selects which connection string SetUp publishes. The direct checks go through db_ in both cases.
enum class Backend { Sqlite, Odbc };

// gtest constructs a new fixture for each test and each backend, so db_ and cs_ are built again
// every time and a test may change rows and procedures freely.
class ReportPersistence : public ::testing::TestWithParam<Backend> {
protected:
    // Publishing the string as the shared one is what lets LoadReport, SaveReport and
    // SavePageInstance be called below without a connection argument.
    void SetUp() override {
        cs_ = GetParam() == Backend::Sqlite ? db_.connection_string() : db_.odbc_connection_string();
        shared::SetSharedConnectionString(cs_);
    }
    // Returns a new Report object on each call, so loading twice gives two independent copies of
    // the same rows. The two-page test relies on this, and the reload checks use it to avoid
    // reading values an earlier object still holds in memory.
    Object load(int16_t ref = 1, std::u16string context = u"") {
        Object report = make(u"Report");
        invoke(report, u"LoadReport", {Variant(ref), Variant(context)});
        return report;
    }
    // Asks the tables through db_ and not through the report objects, so a count shows what was
    // written and not what an object believes it wrote.
    int32_t count(const std::u16string& sql) { return automation::CLng(db_.value(sql)); }
    // The parameter values of a page instance in set order, as "definition=value".
    static std::vector<std::u16string> values(const Object& page) {
        // The order of the walk is kept, so comparing the whole vector checks the set's order as
        // well as its contents.
        std::vector<std::u16string> out;
        for (const Variant& p : walk(object(get(object(get(page, u"ParameterSet")), u"NewEnum"))))
            out.push_back(automation::CStr(get(object(p), u"ParameterDefinitionRef")) + u"=" +
                          automation::CStr(get(object(p), u"ParameterValue")));
        return out;
    }

    TestDatabase db_{Seed::Demo};
    // Kept after SetUp because CreateNewPageInstance is also called with the connection string as
    // an explicit argument.
    std::u16string cs_;
};

TEST_P(ReportPersistence, LoadsTheReportItsPageInstancesAndDefinitions) {
    Object report = load();
    EXPECT_EQ(get(report, u"Report_REF"), Variant(int16_t{1}));
    EXPECT_EQ(get(report, u"ReportName"), Variant(u"Members by Town"));
    EXPECT_EQ(get(report, u"ReportFileNameNew"), Variant(u"members_by_town_v2.rpt"));
    EXPECT_EQ(get(report, u"ReportStatus"), Variant(int32_t{1}));
    EXPECT_EQ(get(report, u"ReportUserContext"), Variant(u"Unknown"));
    EXPECT_EQ(get(report, u"OriginalParameterCount"), Variant(int16_t{5}));
    // A text argument is a key, here the definition's reference, while a number is a position. The
    // same split holds for page instances and for parameter sets.
    Object definition = object(invoke(report, u"OriginalParameterItem", {u"4"}));
    EXPECT_EQ(get(definition, u"ParameterPassName"), Variant(u"pPoints"));
    EXPECT_EQ(get(definition, u"ParameterValueType"), Variant(int32_t{1}));
    EXPECT_EQ(get(report, u"PageInstanceCount"), Variant(int16_t{2}));

    // for-each visits the page instances in order; report(i) is the default member.
    std::vector<Variant> pages = walk(report);
    // An assertion, not an expectation, because pages[0] and pages[1] are indexed below.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(get(object(pages[1]), u"PageName"), Variant(u"York & District"));
    Object by_default = object(invoke(report, u"", {Variant(int32_t{2})}));
    Object by_key = object(invoke(report, u"PageInstanceItem", {u"2"}));
    // Comparing the implementation objects, not their property values, shows that both routes
    // reach one object. An edit made through an item fetched one way must be there when it is
    // fetched the other way.
    EXPECT_EQ(impl_of<reports::ReportPageInstance>(by_default), impl_of<reports::ReportPageInstance>(by_key));
    // The report and a parameter set walk the same way, directly (new Enumerator(x)) and through NewEnum.
    const std::vector<Variant> through = walk(object(get(report, u"NewEnum")));
    ASSERT_EQ(through.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(impl_of<reports::ReportPageInstance>(object(pages[i])),
                  impl_of<reports::ReportPageInstance>(object(through[i])));
    Object first_set = object(get(object(pages[0]), u"ParameterSet"));
    const std::vector<Variant> parameters = walk(first_set),
                               parameters_through = walk(object(get(first_set, u"NewEnum")));
    // Without this, two empty walks would agree and the loop below would check nothing.
    ASSERT_FALSE(parameters.empty());
    ASSERT_EQ(parameters.size(), parameters_through.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(impl_of<reports::ReportParameter>(object(parameters[i])),
                  impl_of<reports::ReportParameter>(object(parameters_through[i])));
    // The report has two page instances, so 3 fails both ways, but with different errors: an
    // unknown key is an invalid call, while a position past the end is a subscript out of range.
    EXPECT_EQ(error_number_of([&] { invoke(report, u"PageInstanceItem", {u"3"}); }), automation::err::InvalidCall);
    EXPECT_EQ(error_number_of([&] { invoke(report, u"PageInstanceItem", {Variant(int32_t{3})}); }),
              automation::err::SubscriptOutOfRange);

    // Definitions without a saved value come first with their defaults, then the saved rows.
    Object first = object(invoke(report, u"", {Variant(int32_t{1})}));
    EXPECT_EQ(values(first), (std::vector<std::u16string>{u"3=False", u"4=10", u"5=15/01/2024 09:30:00", u"1=Leeds",
                                                          u"2=05 Mar 2004"}));
    Object set = object(get(first, u"ParameterSet"));
    // The text "1" finds definition 1, which stands fourth in this set. The number 1 further down
    // takes the first item, which is definition 3.
    Object saved = object(invoke(set, u"", {u"1"}));
    // A nonzero ParameterRef is the key of a saved row. Zero marks a parameter that exists only in
    // memory, filled from its definition's default, as the unsaved one below shows.
    EXPECT_NE(get(saved, u"ParameterRef"), Variant(int16_t{0}));
    EXPECT_EQ(get(saved, u"ParameterPublic"), Variant(true));
    EXPECT_EQ(get(saved, u"ParameterDefPassName"), Variant(u"pTown"));
    EXPECT_EQ(get(saved, u"ParameterUserContext"), Variant(u"Unknown"));
    Object unsaved = object(invoke(set, u"Item", {Variant(int32_t{1})}));
    EXPECT_EQ(get(unsaved, u"ParameterRef"), Variant(int16_t{0}));
    EXPECT_EQ(get(unsaved, u"ParameterDataType"), Variant(int32_t{4}));

    // Loading again replaces everything: nothing is duplicated.
    invoke(report, u"LoadReport", {Variant(int16_t{1}), u"alice"});
    EXPECT_EQ(get(report, u"PageInstanceCount"), Variant(int16_t{2}));
    // The context given to the second load has reached the page instances too, so they were
    // rebuilt and not kept from the first load.
    EXPECT_EQ(get(object(invoke(report, u"", {Variant(int32_t{1})})), u"ReportPageUserContext"), Variant(u"alice"));
}

// Values with apostrophes, "&", "=", "%", "+" and characters above 127 survive a save and a load,
// and a second save updates the rows the first one inserted.
TEST_P(ReportPersistence, SavedValuesComeBackAndASecondSaveUpdates) {
    // The apostrophe would end an SQL literal if it were not quoted, the signs would be damaged by
    // a step that splits or decodes name=value text, and the euro sign lies outside Latin-1, so a
    // narrowing conversion would lose it.
    const std::u16string tricky = u"O'Brien & Sons = 100% + caf\u00e9 \u20ac";
    Object report = load(1, u"o'neill");
    Object page = object(invoke(report, u"", {u"1"}));
    Object set = object(get(page, u"ParameterSet"));
    // The surrounding spaces are not expected back: the reload below reads "3=True".
    put(object(invoke(set, u"", {u"3"})), u"ParameterValue", Variant(u"  True  "));
    put(object(invoke(set, u"", {u"1"})), u"ParameterValue", Variant(tricky));
    put(page, u"PageName", Variant(tricky));
    put(report, u"ReportStatus", Variant(int32_t{2}));
    invoke(report, u"SaveReport");
    // Page instance 1 starts with two rows and page instance 2 with four, which makes the 6. The
    // save adds one row for each of the three definitions that had none.
    const int32_t rows = count(u"SELECT count(*) FROM report_parameter");
    EXPECT_EQ(rows, 6 + 3);  // definitions 3, 4 and 5 of page instance 1 had no row; page instance 2 is unchanged
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance_parameter WHERE ReportPageInstance_Ref = 1"), 5);
    // The set was fetched before the save, so this shows that new keys are written back into the
    // live objects. The second save depends on it: a parameter still at zero would be inserted
    // again and the count would rise.
    EXPECT_NE(get(object(invoke(set, u"", {u"3"})), u"ParameterRef"), Variant(int16_t{0}));
    invoke(report, u"SaveReport");
    EXPECT_EQ(count(u"SELECT count(*) FROM report_parameter"), rows);

    Object again = load(1, u"o'neill");
    EXPECT_EQ(get(again, u"ReportStatus"), Variant(int32_t{2}));
    Object reloaded = object(invoke(again, u"", {u"1"}));
    EXPECT_EQ(get(reloaded, u"PageName"), Variant(tricky));
    // The order differs from a first load. All five definitions now have saved rows, so none is
    // put in front as a default and the set runs 1 to 5 instead of 3, 4, 5, 1, 2.
    EXPECT_EQ(values(reloaded), (std::vector<std::u16string>{u"1=" + tricky, u"2=05 Mar 2004", u"3=True", u"4=10",
                                                             u"5=15/01/2024 09:30:00"}));
    // The context given to LoadReport is stored with the row, apostrophe included.
    EXPECT_EQ(db_.value(u"SELECT ParameterContextRef FROM report_parameter WHERE ParameterValue = 'True'"),
              Variant(u"o'neill"));
}

// Two pages hold the same report and each edits a page instance of its own: each save writes only
// what its object changed, so neither takes back the other's edit.
TEST_P(ReportPersistence, TwoPagesEditingDifferentPageInstancesKeepBothEdits) {
    // Both objects are loaded before either is saved, so each holds the old values of what the
    // other is about to change.
    Object first_page = load(1, u"alice"), second_page = load(1, u"bob");
    Object alices = object(invoke(first_page, u"", {u"1"}));
    put(alices, u"PageName", Variant(u"Leeds (Alice)"));
    put(object(invoke(object(get(alices, u"ParameterSet")), u"", {u"1"})), u"ParameterValue", Variant(u"Otley"));
    Object bobs = object(invoke(second_page, u"", {u"2"}));
    put(bobs, u"PageReportStatus", Variant(int32_t{3}));
    put(object(invoke(object(get(bobs, u"ParameterSet")), u"", {u"1"})), u"ParameterValue", Variant(u"Ripon"));
    invoke(first_page, u"SaveReport");
    // If this save wrote every field it holds, it would put "Leeds Members" back over Alice's page
    // name and her town back to its old value.
    invoke(second_page, u"SaveReport");

    Object reloaded = load();
    Object one = object(invoke(reloaded, u"", {u"1"})), two = object(invoke(reloaded, u"", {u"2"}));
    EXPECT_EQ(get(one, u"PageName"), Variant(u"Leeds (Alice)"));
    EXPECT_THAT(values(one), ::testing::Contains(u"1=Otley"));
    // Bob changed only the status of page instance 2, so its name must still be the seeded one.
    EXPECT_EQ(get(two, u"PageName"), Variant(u"York & District"));
    EXPECT_EQ(get(two, u"PageReportStatus"), Variant(int32_t{3}));
    EXPECT_THAT(values(two), ::testing::Contains(u"1=Ripon"));
    EXPECT_EQ(db_.value(u"SELECT ReportName FROM report WHERE Report_REF = 1"), Variant(u"Members by Town"));

    // A save with nothing changed since the last writes nothing.
    const std::u16string everything =
        test_support::on_postgresql()
            ? u"SELECT (SELECT count(*) FROM report_parameter) || '/' || (SELECT string_agg(ParameterValue, ',' ORDER "
              u"BY ReportParameter_REF) FROM report_parameter) || '/' || (SELECT string_agg(PageName || "
              u"PageReportStatus, ',' ORDER BY ReportPageInstance_Ref) FROM report_page_instance)"
            : u"SELECT (SELECT count(*) FROM report_parameter) || '/' || (SELECT group_concat(ParameterValue, ',') "
              u"FROM report_parameter) || '/' || (SELECT group_concat(PageName || PageReportStatus, ',') FROM "
              u"report_page_instance)";
    // The row count, the parameter values and the page names with their statuses are folded into
    // one text, so a single comparison covers both tables. The two forms of the query exist
    // because the databases have different string aggregates.
    const Variant before = db_.value(everything);
    // Bob's object is the telling one to save again, since it still holds page instance 1 as it
    // was before Alice's edit. A full write from it would change the text.
    invoke(second_page, u"SaveReport");
    EXPECT_EQ(db_.value(everything), before);
}

TEST_P(ReportPersistence, NewPageInstanceIsNumberedAfterTheLastAndSavedWithItsDefaults) {
    Object report = make(u"Report");
    // Nothing was loaded into this object first. The call brings in the report's existing page
    // instances itself, which is why the count is 3 and not 1.
    invoke(report, u"CreateNewPageInstance", {Variant(int16_t{1}), u"Hull", u"bob", Variant(cs_)});
    EXPECT_EQ(get(report, u"PageInstanceCount"), Variant(int16_t{3}));
    Object current = object(invoke(report, u"CurrentPageInstance"));
    // PageReportRef is the number within the report, here one more than the last of two.
    // ReportPageInstanceRef is the table's key, so it is read from the object and not assumed.
    EXPECT_EQ(get(current, u"PageReportRef"), Variant(int16_t{3}));
    EXPECT_EQ(get(current, u"PageName"), Variant(u"Hull"));
    const int16_t ref = automation::CInt(get(current, u"ReportPageInstanceRef"));
    // Passing the reference as text makes it a key lookup. As a number it would be taken for a
    // position.
    EXPECT_EQ(impl_of<reports::ReportPageInstance>(current),
              impl_of<reports::ReportPageInstance>(object(invoke(report, u"", {Variant(automation::decimal(ref))}))));
    // One parameter row and one cross-reference row per definition, naming the new page instance.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance_parameter WHERE ReportPageInstance_Ref = " +
                    automation::decimal(ref)),
              5);
    // The new page instance must have its key before its cross-reference rows are written. Rows
    // written too early would carry 0 and belong to no page instance.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance_parameter WHERE ReportPageInstance_Ref = 0"), 0);
    Object reloaded = object(invoke(load(), u"", {Variant(int32_t{3})}));
    // Each definition was saved with its default, so the reload finds five saved rows and lists
    // them in definition order.
    EXPECT_EQ(values(reloaded), (std::vector<std::u16string>{u"1=Leeds", u"2=01/01/2020", u"3=False", u"4=10",
                                                             u"5=15/01/2024 09:30:00"}));
}

// A page instance made directly is inserted by its first save, hands its new reference to its
// parameter set, and is updated by the second.
TEST_P(ReportPersistence, DirectlyMadePageInstanceInsertsThenUpdates) {
    // There is no Report object behind this page instance, so the caller sets the report reference
    // and the number within the report, which a Report would otherwise supply.
    Object page = make(u"ReportPageInstance");
    put(page, u"ReportRef", Variant(int16_t{1}));
    put(page, u"PageName", Variant(u"Scarborough"));
    put(page, u"PageReportRef", Variant(int16_t{7}));
    Object set = object(get(page, u"ParameterSet"));
    // The first argument is the definition's reference, which is why the loaded set shows this
    // value as "1=Whitby" at the end.
    invoke(set, u"AddParameter",
           {Variant(int16_t{1}), false, u"Town", u"Whitby", u"Town to list", Variant(int32_t{3})});
    invoke(page, u"SavePageInstance");
    const Variant ref = get(page, u"ReportPageInstanceRef");
    // Stops the test here if no key came back, because the later queries and the load are built on
    // it.
    ASSERT_NE(ref, Variant(int16_t{0}));
    const std::u16string where = u" WHERE ReportPageInstance_Ref = " + automation::CStr(ref);
    // Finding the row under the new key proves that the set received the key before it wrote its
    // own rows.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance_parameter" + where), 1);

    put(page, u"PageName", Variant(u"Scarborough & Whitby"));
    invoke(page, u"SavePageInstance");
    EXPECT_EQ(get(page, u"ReportPageInstanceRef"), ref);
    // The pattern matches the old name as well as the new one, so an insert in place of an update
    // would give 2.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance WHERE PageName LIKE 'Scarborough%'"), 1);
    // The parameter follows the same rule: its key was kept after the first save, so the second
    // one adds no row.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_parameter WHERE ParameterValue = 'Whitby'"), 1);

    Object loaded = make(u"ReportPageInstance");
    invoke(loaded, u"LoadPageInstance", {ref, u"me"});
    EXPECT_EQ(get(loaded, u"PageName"), Variant(u"Scarborough & Whitby"));
    // Definitions 2 to 5 have no saved row for this page instance and come first with their
    // defaults, which leaves the one saved value last.
    EXPECT_EQ(values(loaded).back(), u"1=Whitby");
}

// A save that fails part-way leaves the tables as they were, and the objects without the keys of
// rows that were rolled back, so saving again after the fault is mended inserts them properly.
TEST_P(ReportPersistence, FailedSaveLeavesNothingWritten) {
    if (test_support::on_postgresql())
        GTEST_SKIP() << "the SQLite procedures' bodies are rows to break; PostgreSQL's are functions";
    // The cross-reference procedure links a parameter row to its page instance, so breaking it
    // stops the save after other writes have begun and there is something to roll back.
    const std::u16string xref = u"usp_updateXrefReportParamTable";
    const std::u16string body =
        automation::CStr(db_.value(u"SELECT body FROM sys_procedure WHERE name = '" + xref + u"'"));
    // Used both to break the procedure and to restore it. The body is itself SQL and may contain
    // apostrophes, so it is quoted before being placed in the literal.
    auto set_body = [&](const std::u16string& text) {
        db_.exec(u"UPDATE sys_procedure SET body = '" + shared::SqlQuote(text) + u"' WHERE name = '" + xref + u"'");
    };
    // Key and value are paired and the rows sorted by key, so the text changes if a row is added,
    // removed or altered, but not because rows came back in another order.
    const std::u16string snapshot =
        u"SELECT group_concat(ReportParameter_REF || ':' || ParameterValue, ',') FROM "
        u"(SELECT * FROM report_parameter ORDER BY ReportParameter_REF)";
    const Variant before = db_.value(snapshot);

    Object report = load();
    put(report, u"ReportName", Variant(u"Renamed"));
    Object page = object(invoke(report, u"", {u"1"}));
    put(page, u"PageName", Variant(u"Renamed too"));
    // Definition 3 has no row in page instance 1, so the save must insert one. This is the object
    // that could be left holding the key of a rolled-back row.
    Object unsaved = object(invoke(object(get(page, u"ParameterSet")), u"", {u"3"}));
    // Broken only after the load and the edits, so the failure belongs to the save alone.
    set_body(u"SELECT * FROM no_such_table");
    EXPECT_NE(error_number_of([&] { invoke(report, u"SaveReport"); }), 0);
    // Three tables are checked in turn, since the report and the page instance were edited as well
    // and one transaction must cover them all.
    EXPECT_EQ(db_.value(u"SELECT ReportName FROM report WHERE Report_REF = 1"), Variant(u"Members by Town"));
    EXPECT_EQ(db_.value(u"SELECT PageName FROM report_page_instance WHERE ReportPageInstance_Ref = 1"),
              Variant(u"Leeds Members"));
    EXPECT_EQ(db_.value(snapshot), before);
    // Had the object kept the lost key, the next save would try to update a row that does not
    // exist, and the value would never be stored.
    EXPECT_EQ(get(unsaved, u"ParameterRef"), Variant(int16_t{0}));

    Object other = make(u"Report");
    EXPECT_NE(error_number_of([&] { invoke(other, u"CreateNewPageInstance", {Variant(int16_t{1}), u"Hull"}); }), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance"), 2);
    // The object drops the page instance that was rolled back and keeps the two it had loaded, so
    // it agrees with the table.
    EXPECT_EQ(get(other, u"PageInstanceCount"), Variant(int16_t{2}));

    set_body(body);
    // Nothing is edited again before this save. The objects must therefore still count their
    // changes as unsaved after the failure, or "Renamed" would not reach the table.
    invoke(report, u"SaveReport");
    EXPECT_NE(get(unsaved, u"ParameterRef"), Variant(int16_t{0}));
    // Two rows were there from the start and three are inserted now, for definitions 3, 4 and 5.
    EXPECT_EQ(count(u"SELECT count(*) FROM report_page_instance_parameter WHERE ReportPageInstance_Ref = 1"), 5);
    EXPECT_EQ(db_.value(u"SELECT ReportName FROM report WHERE Report_REF = 1"), Variant(u"Renamed"));
}

// Each failure is checked by a piece of its description, so the wording around it can change as
// long as it names the procedure, argument or column concerned.
TEST_P(ReportPersistence, FailuresNameWhatWasLookedUp) {
    Object report = make(u"Report");
    try {
        invoke(report, u"LoadReport", {Variant(int16_t{99})});
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_NE(e.description().find(u"usp_getReportPropsFromReportRef (ReportRef 99)"), std::u16string::npos)
            << automation::to_utf8(e.description());
    }
    // The reference is stored before the lookup and stays after it fails.
    EXPECT_EQ(get(report, u"Report_REF"), Variant(int16_t{99}));

    try {
        // 40000 is above 32767, the largest 16-bit signed value, so the argument itself fails to
        // convert, and the description names it.
        invoke(report, u"LoadReport", {Variant(int32_t{40000})});
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
        EXPECT_NE(e.description().find(u"theReportRef"), std::u16string::npos);
    }

    // A page instance whose key is past 16 bits cannot be held.
    db_.exec(u"INSERT INTO report_page_instance (ReportPageInstance_Ref, Report_REF, PageName) VALUES (40000, 1, 'x')");
    // The argument is valid this time and the overflow comes from a row, so the description must
    // name the column and not the argument.
    try {
        invoke(report, u"LoadReport", {Variant(int16_t{1})});
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
        EXPECT_NE(e.description().find(u"ReportPageInstance_Ref"), std::u16string::npos);
    }

    Object set = object(get(make(u"ReportPageInstance"), u"ParameterSet"));
    // Definition 77 is not among the demo definitions 1 to 5. Only the fact of an error is
    // checked, not its number.
    EXPECT_NE(error_number_of([&] {
                  invoke(set, u"AddParameter", {Variant(int16_t{77}), false, u"n", u"v", u"p", Variant(int32_t{3})});
              }),
              0);
    // Definition 1 does exist, so this is not the unknown-definition failure above, and here the
    // exact number is checked.
    EXPECT_EQ(error_number_of([&] {
                  invoke(set, u"privAddParameter", {Variant(int16_t{1}), false, u"n", u"v", u"p", Variant(int32_t{3})});
              }),
              automation::err::ObjectNotSet);
}

// Runs every TEST_P above once for each backend. The lambda supplies the last part of the test
// name, so a failure shows which connection it came through.
INSTANTIATE_TEST_SUITE_P(Backends, ReportPersistence, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Odbc"; });

}  // namespace
