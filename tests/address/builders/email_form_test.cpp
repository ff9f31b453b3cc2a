// BuildEmail and AddressDropDownList: expected texts, the lookup query's bound values, and the
// debug convention's diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/builders/form_output.h"
#include "shared/module_state.h"
#include "support/late_bound.h"
#include "support/test_database.h"

using automation::Variant;
using test_support::BuilderPage;
using test_support::Seed;
using test_support::TestDatabase;

namespace {

// Calls BuildEmail and AddressDropDownList through the late-bound address object and checks three
// results: the markup, the values registered with the form validator, and the diagnostic text left
// in LastError. A case names only the arguments it sets in EmailArgs; list() turns them into the
// positional vector that build() sends, with the validator last. Each test gets its own fixture,
// but within a test the page is shared, so registrations and LastError carry over from call to
// call. The debug flags live in shared module state outside the fixture, hence the reset in
// TearDown.
struct EmailArgs {
    std::u16string sfEmail{};
    bool Main = false, Readonly = false;
    int32_t sfEmailType = 0;
    std::u16string sfEmailTypeList{};
    bool NoMain = false, sfContainsBoolean = false;
    std::u16string sfContainsLookupType{}, connectionString{};

    std::vector<Variant> list(const Variant& validator) const {
        // Position alone binds a value to its argument. Swapping two neighbours of the same type,
        // such as Main and Readonly, would still compile and only show up as wrong output.
        return {Variant(sfEmail),          Variant(Main),   Variant(Readonly),          Variant(sfEmailType),
                Variant(sfEmailTypeList),  Variant(NoMain), Variant(sfContainsBoolean), Variant(sfContainsLookupType),
                Variant(connectionString), validator};
    }
};

class EmailForm : public ::testing::Test {
protected:
    void TearDown() override {
        shared::module_state().sys_debug = false;
        shared::module_state().on_error_only = false;
    }
    std::u16string build(const EmailArgs& a) {
        std::vector<Variant> args = a.list(page.validator_object);
        return automation::CStr(page.call(u"BuildEmail", args));
    }
    // Taken by value so that a braced list becomes the modifiable vector page.call needs.
    // Arguments left off the end are simply absent, which is how the optional ones are tested.
    Variant list(std::vector<Variant> args) { return page.call(u"AddressDropDownList", args); }

    TestDatabase database{Seed::Demo};
    BuilderPage page;
};

TEST_F(EmailForm, WholeRowsMatchTheirExpectedTexts) {
    const struct {
        const char* expected;
        EmailArgs args;
    } cases[] = {
        // No default row, no type list: both as hidden fields.
        {"email_no_main", {.sfEmail = u"ann@example.org", .NoMain = true}},
        // Locked and the default: padlock, read-only field, tick image; the web types left out.
        {"email_read_only_main",
         {.sfEmail = u"o'brien@example.org",
          .Main = true,
          .Readonly = true,
          .sfEmailType = 41,
          .sfEmailTypeList = u"40,41,42,43",
          .sfContainsLookupType = u"WWW"}},
        // Editable, not the default: an unticked box; only the web types listed.
        {"email_editable",
         {.sfEmail = u"<x>@example.org",
          .sfEmailType = 42,
          .sfEmailTypeList = u"40, 42,43",
          .sfContainsBoolean = true,
          .sfContainsLookupType = u"WWW"}},
    };
    for (const auto& c : cases) {
        // A missing expected text ends only the helper, because ASSERT returns from the function
        // it stands in; the remaining cases still run, and the trace names the one that failed.
        SCOPED_TRACE(c.expected);
        test_support::expect_matches_file(build(c.args), c.expected);
    }
    // The three builds share one validator. What is found is the locked address of the second
    // case, with its apostrophe unchanged, and not the editable address of the first or the third.
    EXPECT_EQ(page.registered(u"Email"), u"o'brien@example.org");
    EXPECT_EQ(page.registered(u"main"), u"N");
}

TEST_F(EmailForm, DiagnosticsListTheValuesButNeverTheConnectionString) {
    shared::module_state().sys_debug = true;
    const std::u16string connection = database.connection_string();
    build({.sfEmail = u"ann@example.org", .Main = true, .sfEmailType = 40, .connectionString = connection});
    // The exact match also shows where the list stops: after sfContainsLookupType come neither the
    // connection string nor the validator.
    EXPECT_EQ(page.last_error(),
              u"sfEmail: ann@example.org\r\nMain: True\r\nReadOnly: False\r\nsfEmailType: 40\r\nsfEmailTypeList: "
              u"\r\nNoMain: False\r\nsfContainsBoolean: False\r\nsfContainsLookupType: \r\n");

    // Errors only: a success writes nothing; a trapped failure writes the error and the values, and
    // the call returns what it had built (here nothing: the validator is missing at the first row).
    shared::module_state().on_error_only = true;
    // Emptied by hand, because the first call left its values in LastError and the checks below
    // must see only what the failing call writes.
    std::vector<Variant> cleared{Variant(u"")};
    page.address->Invoke(u"LastError", automation::CallKind::PropertyPut, cleared);
    std::vector<Variant> args = EmailArgs{.connectionString = connection}.list(Variant::null());
    EXPECT_EQ(page.call(u"BuildEmail", args), Variant(u""));
    const std::u16string error = page.last_error();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix: the error number comes before the values.
    EXPECT_EQ(error.rfind(u"91: ", 0), 0u) << automation::to_utf8(error);
    EXPECT_NE(error.find(u"\r\nsfEmail: \r\nMain: False"), std::u16string::npos);
    EXPECT_EQ(error.find(connection), std::u16string::npos);

    // With SysDebug off the same failure reaches the page.
    shared::module_state().sys_debug = false;
    // on_error_only is still set here, so it is sys_debug alone that decides whether a failure is
    // trapped.
    EXPECT_EQ(test_support::failure_of([&] { page.call(u"BuildEmail", args); }).number, 91);
}

TEST_F(EmailForm, DropDownListsTheKeysInDescriptionOrder) {
    shared::module_state().text_id = 1;  // the demo labels: Lookup 42 reads "Web Site Address"
    // The keys go in as 22, 20, 21 and come out as Home, Invoice, Work, sorted by description; the
    // space after the comma does no harm. With only two arguments the element is called LocType
    // and no prefix filter applies.
    EXPECT_EQ(list({Variant(u"22, 20,21"), Variant(int32_t{21})}),
              Variant(u"<select class=\"AnswerText\" id=\"LocType\" name=\"LocType\">\r\n"
                      u"\t<option value=\"20\">Home</option>\r\n"
                      u"\t<option value=\"22\">Invoice</option>\r\n"
                      u"\t<option value=\"21\" selected>Work</option>\r\n"
                      u"</select>"));
    // With contains true the rows whose code starts with the prefix are kept, with false they are
    // dropped: WWW leaves 43 42, and www leaves the other two, so letter case does not count. An
    // empty prefix turns the filter off; taken literally, it would drop every row that has a code.
    const struct {
        std::u16string prefix;
        bool contains;
        std::u16string options;  // the values listed, in order
    } filters[] = {
        {u"", false, u"43 40 42 41 "}, {u"WWW", true, u"43 42 "},
        {u"www", false, u"40 41 "},    {u"EMAIL%", true, u""},  // a wildcard in the prefix is a plain character
        {u"' OR 'x' = 'x", true, u""},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(automation::to_utf8(f.prefix));
        Variant html = list({Variant(u"40,41,42,43"), Variant(int32_t{99}), Variant(u"EmailType"), Variant(f.contains),
                             Variant(f.prefix)});
        std::u16string values;
        const std::u16string text = html.is_empty() ? u"" : automation::CStr(html);
        // The search text is seven characters long and the keys here have two digits, so
        // value="43" yields 43. A key of another length would need a different cut.
        for (size_t at = text.find(u"value=\""); at != std::u16string::npos; at = text.find(u"value=\"", at + 1))
            values += text.substr(at + 7, 2) + u" ";
        EXPECT_EQ(values, f.options);
        EXPECT_EQ(text.find(u" selected"), std::u16string::npos);
        if (f.options.empty()) {
            EXPECT_TRUE(html.is_empty());  // no row: no value at all
        }
    }
    EXPECT_NE(automation::CStr(list({Variant(u"42")})).find(u">Web Site Address</option>"), std::u16string::npos);
}

TEST_F(EmailForm, DropDownRefusesKeyListsThatAreNotWholeNumbers) {
    // Items are counted from 1 and split at commas only, so "20 OR 1=1" is a single item and is
    // refused whole instead of being read as 20. The eleven-digit key does not fit 32 bits and
    // gets the same error 5, not an overflow.
    const struct {
        std::u16string keys, named;
    } cases[] = {
        {u"", u"is an empty list"},
        {u"20,x", u"item 2 'x' is not a whole number"},
        {u"20,,21", u"item 2 '' is not a whole number"},
        {u"20 OR 1=1", u"item 1 '20 OR 1=1' is not a whole number"},
        {u"2.5", u"item 1 '2.5' is not a whole number"},
        {u"99999999999", u"item 1 '99999999999' is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(automation::to_utf8(c.keys));
        const auto f = test_support::failure_of([&] { list({Variant(c.keys)}); });
        EXPECT_EQ(f.number, 5);
        EXPECT_NE(f.description.find(u"AddressDropDownList: argument AddressTypes " + c.named), std::u16string::npos)
            << automation::to_utf8(f.description);
    }
}

TEST_F(EmailForm, DropDownDiagnosticsShowTheQueryAsSent) {
    shared::module_state().sys_debug = true;
    list({Variant(u"40,42"), Variant(int32_t{0}), Variant(u"T"), Variant(false), Variant(u"WWW")});
    // Two keys give two placeholders. The test for NULL keeps rows without a code, which NOT LIKE
    // alone would drop, since comparing NULL is never true in SQL.
    EXPECT_EQ(page.last_error(),
              u"Query:SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (?, ?) AND (lookup_code IS "
              u"NULL OR lookup_code NOT LIKE ? ESCAPE '\\') ORDER BY lookup_full_desc<br>Contains:WWW<br>Contains "
              u"Bool:False");
    // A trapped failure: the error, then the same text; the result has no value.
    EXPECT_TRUE(list({Variant(u"4x")}).is_empty());
    // The query part is empty because the key list is refused before any statement is composed.
    // The filter values show their defaults, as this call passes the key list alone.
    EXPECT_EQ(page.last_error(),
              u"5: Invalid procedure call or argument: address.AddressDropDownList: argument AddressTypes item 1 "
              u"'4x' is not a whole number\r\nQuery:<br>Contains:<br>Contains Bool:False");
}

}  // namespace
