// BuildAddress: whole forms compared with their expected texts, and the arguments a page can get
// wrong.
#include <gtest/gtest.h>

#include <functional>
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

// BuildAddress's arguments in interface order, so a case names only what it sets.
struct AddressArgs {
    Variant detailsbitwise = Variant(int16_t{0}), mandatorybitwise = Variant(int16_t{0});
    // Designated initialisers must follow declaration order, so the test cases list their fields
    // in this order too.
    std::u16string sfDisplayName{}, sfDifferentiator{}, sfAdd1{}, sfAdd2{}, sfAdd3{}, sfTown{}, sfCounty{},
        sfPostcode{}, sfCountry{}, sfCountryRef{};
    int32_t sfDefaultAddrssType = 0;
    std::u16string sfAddressTypeList{}, sfMain{};
    bool sfShowMain = false;
    std::u16string sfEntityType = u"IND";
    int32_t sfSysRef = 1, sfLocRef = 0;
    std::u16string sfPafPrefix{}, sfComments{};

    // Positions matter to the tests: index 11 is the country key that BuildAddress writes back,
    // and index 22, the last, is the validator, which belongs to a page and is therefore passed
    // in.
    std::vector<Variant> list(const Variant& validator) const {
        return {detailsbitwise,
                mandatorybitwise,
                Variant(sfDisplayName),
                Variant(sfDifferentiator),
                Variant(sfAdd1),
                Variant(sfAdd2),
                Variant(sfAdd3),
                Variant(sfTown),
                Variant(sfCounty),
                Variant(sfPostcode),
                Variant(sfCountry),
                Variant(sfCountryRef),
                Variant(sfDefaultAddrssType),
                Variant(sfAddressTypeList),
                Variant(sfMain),
                Variant(sfShowMain),
                Variant(sfEntityType),
                Variant(sfSysRef),
                Variant(sfLocRef),
                Variant(sfPafPrefix),
                Variant(sfComments),
                Variant(u""),
                validator};
    }
};

// Bits 2 to 11, together 4092, which fits the 16-bit mask argument; the two lowest bits stay
// clear.
constexpr int16_t kEveryField = 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048;

// GoogleTest makes a new fixture for every test, so each test starts with its own page. The
// database is declared first and therefore exists before the page is built and outlives it.
class AddressForm : public ::testing::Test {
protected:
    // Deletes before inserting, so a name has one row however often it is set. Name and value are
    // placed in the statement as they are and must not contain a single quote.
    void setting(const std::u16string& name, const std::u16string& value) {
        database.exec(u"DELETE FROM web_config WHERE global_config = '" + name + u"'\r\n" +
                      u"INSERT INTO web_config (global_config, setting) VALUES ('" + name + u"', '" + value + u"')");
    }
    // Runs BuildAddress; args holds the caller's variables afterwards.
    std::u16string build(const AddressArgs& a, std::vector<Variant>& args) {
        // The list is rebuilt on every call, so a vector reused by a test carries nothing over
        // from the previous form.
        args = a.list(page.validator_object);
        return automation::CStr(page.call(u"BuildAddress", args));
    }
    std::u16string build(const AddressArgs& a) {
        std::vector<Variant> args;
        return build(a, args);
    }

    TestDatabase database{Seed::Demo};
    BuilderPage page;
};

// Each case names its expected file, which also labels a failure. The cases run in turn on one
// page and one database, so whatever a case sets must be cleared for the next.
TEST_F(AddressForm, WholeFormsMatchTheirExpectedTexts) {
    const struct {
        const char* expected;
        AddressArgs args;
        std::u16string display_as_read_only;  // the setting; empty: left out of the settings
    } cases[] = {
        // Nothing shown: the carried fields are hidden, line 1 is the only row and the only entry.
        {"masks_zero",
         {.sfDisplayName = u"O'Neill & <Co>",
          .sfDifferentiator = u"Rear \"B\"",
          .sfAdd1 = u"1 Mill Lane",
          .sfAdd2 = u"Upper Mill",
          .sfAdd3 = u"",
          .sfTown = u"Leeds",
          .sfLocRef = 7},
         u"0"},
        // Mandatory flags without their show flags change nothing but the differentiator's marker.
        {"mandatory_not_shown",
         {.detailsbitwise = Variant(int16_t{8}),
          .mandatorybitwise = Variant(int16_t{4 | 8 | 16 | 1024}),
          .sfDifferentiator = u"Flat 2",
          .sfAdd1 = u"1 Mill Lane"},
         u"0"},
        // Every field, the country list mandatory (no "[Not Specified]"), the UK chosen for an
        // empty country, a location-type list, a main location given as "y", the display name
        // read-only (setting missing) and markup in the values.
        {"every_field_read_only_name",
         {.detailsbitwise = Variant(kEveryField),
          .mandatorybitwise = Variant(int16_t{4 | 64 | 512 | 1024 | 2048}),
          .sfDisplayName = u"Home",
          .sfDifferentiator = u"",
          .sfAdd1 = u"12 \"The Oaks\" & <b>Co</b>",
          .sfAdd2 = u"Church Road",
          .sfTown = u"Bath",
          .sfCounty = u"Avon",
          .sfPostcode = u"BA1 1AA",
          .sfCountry = u"England",
          .sfDefaultAddrssType = 21,
          .sfAddressTypeList = u"20,21,22",
          .sfMain = u"y",
          .sfShowMain = true,
          .sfComments = u"Ring twice; don't <knock>"},
         u""},
        // Editable display name (setting 1), an optional country list with France chosen, and a
        // main-location box that is not ticked.
        {"every_field_editable_name",
         {.detailsbitwise = Variant(kEveryField),
          .sfDisplayName = u"Work",
          .sfAdd1 = u"3 Rue Royale",
          .sfTown = u"Paris",
          .sfCountryRef = u"3",
          .sfDefaultAddrssType = 20,
          .sfAddressTypeList = u"20,21",
          .sfMain = u"N",
          .sfShowMain = true},
         u"1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The third case needs the setting to be absent; without this delete it would still see
        // the "0" stored by the second.
        database.exec(u"DELETE FROM web_config WHERE global_config = 'globalDisplayAsReadOnly'");
        if (!c.display_as_read_only.empty()) setting(u"globalDisplayAsReadOnly", c.display_as_read_only);
        test_support::expect_matches_file(build(c.args), c.expected);
    }
}

// Covers effects outside the returned markup: the country key placed in the caller's variable, and
// what the page has registered by the end of the call.
TEST_F(AddressForm, DefaultCountryIsWrittenBackAndTheReadOnlyNameRegistered) {
    std::vector<Variant> args;
    // No country is given, so the key seen at index 11 afterwards can only come from the builder's
    // default.
    build({.detailsbitwise = Variant(int16_t{4 | 1024}), .sfDisplayName = u"Home"}, args);
    EXPECT_EQ(args[11], Variant(u"1"));  // the key of the "UK" country
    EXPECT_EQ(page.registered(u"DisplayName"), u"Home");
    EXPECT_EQ(page.registered(u"AddValidate"), u"Add1,Address:|");

    // No "UK" country: the key becomes the text of the lookup's false, and nothing is selected.
    database.exec(u"UPDATE lookup SET lookup_code = 'GB' WHERE lookup_code = 'UK'");
    // The country field is still shown here, so the missing " selected" means that no entry was
    // chosen, not that the list was left out.
    const std::u16string html = build({.detailsbitwise = Variant(int16_t{1024})}, args);
    EXPECT_EQ(args[11], Variant(u"False"));
    EXPECT_EQ(html.find(u" selected"), std::u16string::npos);
}

// The country is both shown and mandatory, yet without any countries the field has to disappear
// altogether. The key still comes back as the text of false, as it does when only the "UK" entry
// is missing.
TEST_F(AddressForm, EmptyCountryTableGivesNoCountryField) {
    // Created after the fixture's demo database; the expectations hold only when the builder reads
    // this one.
    TestDatabase empty;  // schema only: no countries, no labels, no settings
    std::vector<Variant> args;
    const std::u16string html =
        build({.detailsbitwise = Variant(int16_t{1024}), .mandatorybitwise = Variant(int16_t{1024})}, args);
    EXPECT_EQ(html.find(u"Cref"), std::u16string::npos);
    EXPECT_EQ(args[11], Variant(u"False"));
    test_support::expect_matches_file(html, "empty_country_table");
}

// Both forms come from the same page, so the order of the two calls is part of the test: the first
// carries the script file and the second relies on it. Different prefixes tell the two forms
// apart.
TEST_F(AddressForm, PostcodeLookupScriptFileComesWithTheFirstFormOnly) {
    setting(u"globalEnablePaf", u"True");
    const std::u16string first = build({.sfAdd1 = u"1 Mill Lane", .sfPafPrefix = u"home"});
    const std::u16string second = build({.sfAdd1 = u"2 Mill Lane", .sfPafPrefix = u"work"});
    test_support::expect_matches_file(first, "paf_first_form");
    test_support::expect_matches_file(second, "paf_second_form");
    // A new component emits the file again.
    BuilderPage other;
    // The list is made with the second page's own validator, since the fixture's belongs to the
    // first page.
    std::vector<Variant> args = AddressArgs{}.list(other.validator_object);
    EXPECT_NE(automation::CStr(other.call(u"BuildAddress", args)).find(u"../common/paf.js"), std::u16string::npos);
}

// The prefix is written inside a quoted script string, where a single quote would end the literal
// and "</script>" would end the whole element, whatever the quoting around it.
TEST_F(AddressForm, PostcodeLookupPrefixCannotLeaveItsScriptLiteral) {
    setting(u"globalEnablePaf", u"True");
    const std::u16string html = build({.sfPafPrefix = u"x';alert(1)</script><b>"});
    // In the page the quote becomes \' and the angle brackets become \x3C and \x3E, while the
    // semicolon, the brackets of the call and the slash stay as they are. The doubled backslashes
    // belong to the C++ literal only.
    EXPECT_NE(html.find(u"        prefix = 'x\\';alert(1)\\x3C/script\\x3E\\x3Cb\\x3E';\r\n"), std::u16string::npos);
}

TEST_F(AddressForm, LongValuesAreWrittenWhole) {
    // 32767 is the largest 16-bit signed length.
    const std::u16string long_value(32767, u'a');
    const std::u16string html = build({.detailsbitwise = Variant(int16_t{64}), .sfTown = long_value});
    // Matching the closing quote and bracket as well proves that the value ends where it should,
    // with nothing cut off or added.
    EXPECT_NE(html.find(u"value=\"" + long_value + u"\">"), std::u16string::npos);
}

// Every case starts from a complete, valid argument list and damages one thing, so the error can
// be traced to that change.
TEST_F(AddressForm, BadArgumentsNameTheMemberAndArgument) {
    auto failure = [&](std::function<void(std::vector<Variant>&)> spoil) {
        std::vector<Variant> args = AddressArgs{}.list(page.validator_object);
        spoil(args);
        return test_support::failure_of([&] { page.call(u"BuildAddress", args); });
    };
    // The numbers are the runtime's usual ones: 40000 exceeds 32767 and overflows (6), and a value
    // of the wrong kind is a type mismatch (13). A Null or omitted validator counts as an object
    // that is not set (91), whereas an empty list is a wrong argument count (450), for which only
    // the member's name is expected.
    const struct {
        const char* what;
        std::function<void(std::vector<Variant>&)> spoil;
        int number;
        std::u16string names;
    } cases[] = {
        {"mask above 16 bits", [](auto& a) { a[0] = Variant(int32_t{40000}); }, 6,
         u"BuildAddress: argument detailsbitwise"},
        {"mask not a number", [](auto& a) { a[1] = Variant(u"all"); }, 13, u"BuildAddress: argument mandatorybitwise"},
        {"validator not an object", [](auto& a) { a[22] = Variant(int32_t{5}); }, 13,
         u"BuildAddress: argument oFormValidatorPassed"},
        {"validator Null", [](auto& a) { a[22] = Variant::null(); }, 91,
         u"BuildAddress: argument oFormValidatorPassed"},
        {"validator left out", [](auto& a) { a.pop_back(); }, 91, u"BuildAddress: argument oFormValidatorPassed"},
        {"first mask left out", [](auto& a) { a.clear(); }, 450, u"BuildAddress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = failure(c.spoil);
        EXPECT_EQ(f.number, c.number);
        // Searching for the names inside the description leaves the rest of the wording free to
        // change.
        EXPECT_NE(f.description.find(c.names), std::u16string::npos) << automation::to_utf8(f.description);
    }
}

}  // namespace
