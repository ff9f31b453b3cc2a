/*
 * Checks the HTML that a validator writes for form controls and the name and value pairs it
 * registers as read-only along the way. Control, Hidden, Readonly and ReadOnlyForHidden add to one
 * list inside the validator, and Entries() gives it back in the order of registration, so the
 * table-driven tests take a new validator for each case. Markup is compared with encoded text and
 * the list with raw text, since a browser decodes attributes before it posts them. The later tests
 * cover the limit of the list, the reset by Class_Initialize and calls by name through the
 * factory.
 */
#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/regexp.h"
#include "automation/strings.h"
#include "formvalidator/form_validator.h"

using namespace automation;
using formvalidator::FormValidator;
using formvalidator::ReadonlyEntry;
using Entries = std::vector<ReadonlyEntry>;

TEST(FormValidatorControls, ReadonlyTextKeepsValueAndEncodesMarkup) {
    FormValidator fv;
    // The apostrophe stays as it is, because the attribute stands in double quotes; only the
    // ampersand and the angle brackets change here. An empty last argument still leaves the space
    // before the closing slash.
    EXPECT_EQ(fv.Control(u"text", u"Surname", u"sn", u"class=\"x\"", Variant(u"O'Brien & <Sons>"), true, false, u""),
              u"<input type=\"text\" name=\"Surname\" id=\"sn\" class=\"x\" readonly  value=\"O'Brien &amp; "
              u"&lt;Sons&gt;\" />");
    EXPECT_EQ(fv.Entries().entries(), (Entries{{u"Surname", u"O'Brien & <Sons>"}}));
}

TEST(FormValidatorControls, NamesAndIdsAreEncodedInTheMarkupAndRegisteredAsPosted) {
    FormValidator fv;
    const std::u16string name = u"n\"><b>";
    // A read-only ticked radio button is disabled, and browsers do not post disabled controls, so
    // a hidden companion with the suffix _radio carries the value. The registered name takes the
    // same suffix, unencoded.
    EXPECT_EQ(fv.Control(u"radio", name, u"i\"", u"", Variant(u"v"), true, true, u""),
              u"<input type=\"radio\" name=\"n&quot;&gt;&lt;b&gt;\" id=\"i&quot;\"  disabled  value=\"v\"  checked  />"
              u"<input type=\"hidden\" name=\"n&quot;&gt;&lt;b&gt;_radio\" value=\"v\"/>");
    EXPECT_EQ(fv.Hidden(name, name, u"1"),
              u"<input type=\"hidden\" name=\"n&quot;&gt;&lt;b&gt;\" id=\"n&quot;&gt;&lt;b&gt;\" value=\"1\"/>");
    EXPECT_EQ(fv.Entries().entries(), (Entries{{name + u"_radio", u"v"}, {name, u"1"}}));
}

TEST(FormValidatorControls, ControlMarkupAndRegistration) {
    // Read-only becomes readonly on text and textarea but disabled on radio and checkbox. The s
    // and a in the expected markup show where the fourth and the last argument land. The type
    // select gives an empty string and registers nothing.
    struct {
        const char16_t* type;
        Variant value;
        bool readonly, checked;
        const char16_t* markup;
        Entries registered;
    } cases[] = {
        {u"TEXT",
         Variant(int32_t{42}),
         false,
         false,
         u"<input type=\"text\" name=\"n\" id=\"i\" s value=\"42\" a/>",
         {}},
        {u"textarea",
         Variant::null(),
         true,
         false,
         u"<textarea name=\"n\" id=\"i\" s readonly  a></textarea>",
         {{u"n", u""}}},
        {u"checkbox",
         Variant(u"v"),
         true,
         false,
         u"<input type=\"checkbox\" name=\"n\" id=\"i\" s disabled  value=\"v\"  a/>",
         {}},
        {u"checkbox",
         Variant(u"v&w"),
         true,
         true,
         u"<input type=\"checkbox\" name=\"n\" id=\"i\" s disabled  value=\"v&amp;w\"  checked  a/>"
         u"<input type=\"hidden\" name=\"n_checkbox\" value=\"v&amp;w\"/>",
         {{u"n_checkbox", u"v&w"}}},
        {u"radio",
         Variant(u"v"),
         true,
         true,
         u"<input type=\"radio\" name=\"n\" id=\"i\" s disabled  value=\"v\"  checked  a/>"
         u"<input type=\"hidden\" name=\"n_radio\" value=\"v\"/>",
         {{u"n_radio", u"v"}}},
        // The companion is written only for the type spelled exactly "radio" or "checkbox".
        {u"RADIO",
         Variant(u"v"),
         true,
         true,
         u"<input type=\"radio\" name=\"n\" id=\"i\" s disabled  value=\"v\"  checked  a/>",
         {}},
        // An editable control is ticked as asked, with no companion.
        {u"radio",
         Variant(u"v"),
         false,
         true,
         u"<input type=\"radio\" name=\"n\" id=\"i\" s value=\"v\"  checked  a/>",
         {}},
        {u"checkbox",
         Variant(u"v"),
         false,
         false,
         u"<input type=\"checkbox\" name=\"n\" id=\"i\" s value=\"v\"  a/>",
         {}},
        {u"select", Variant(u"v"), true, true, u"", {}},
    };
    for (const auto& c : cases) {
        FormValidator fv;
        EXPECT_EQ(fv.Control(c.type, u"n", u"i", u"s", c.value, c.readonly, c.checked, u"a"), c.markup)
            << to_utf8(c.type);
        EXPECT_EQ(fv.Entries().entries(), c.registered) << to_utf8(c.type);
    }
}

TEST(FormValidatorControls, HiddenReadonlyAndRemove) {
    FormValidator fv;
    EXPECT_EQ(fv.Hidden(u"Key", u"k", u"1\"2"), u"<input type=\"hidden\" name=\"Key\" id=\"k\" value=\"1&quot;2\"/>");
    fv.Readonly(u"A", u"x", false);  // not read-only: nothing registered
    fv.Readonly(u"A", u"x", true);
    // Over-long input is cut, not refused: the name from 300 to 255 characters and the value from
    // 9000 to 8000.
    fv.Readonly(std::u16string(300, u'n'), std::u16string(9000, u'v'), true);
    fv.Readonly(u"A", u"x", true);
    fv.Remove(u"A", u"x");  // the first of the two only
    fv.Remove(u"A", u"X");  // exact comparison: no such pair
    // Before the removals the list is Key, A, the long name, A; taking out the first A leaves the
    // later one at the end.
    EXPECT_EQ(fv.Entries().entries(),
              (Entries{{u"Key", u"1\"2"}, {std::u16string(255, u'n'), std::u16string(8000, u'v')}, {u"A", u"x"}}));
}

TEST(FormValidatorControls, ReadOnlyForHidden) {
    // The scan takes attributes in single quotes and needs both a name and a closed value. A
    // backslash keeps the next quote from ending the value and stays in the registered text; an
    // empty value still counts.
    struct {
        const char16_t* markup;
        Entries registered;
    } cases[] = {
        {u"<input type='hidden' name='ref' value='12'/>", {{u"ref", u"12"}}},
        {u"<input type='hidden' name='who' value='O\\'Brien'/>", {{u"who", u"O\\'Brien"}}},
        {u"<input type='hidden' name='blank' value=''/>", {{u"blank", u""}}},
        {u"<input type='hidden' value='12'/>", {}},
        {u"<input type='hidden' name='ref'/>", {}},
        {u"<input type=\"hidden\" name=\"ref\" value=\"12\"/>", {}},
        {u"<input type='hidden' name='ref' value='12/>", {}},  // never closed
    };
    for (const auto& c : cases) {
        FormValidator fv;
        fv.ReadOnlyForHidden(c.markup);
        EXPECT_EQ(fv.Entries().entries(), c.registered) << to_utf8(c.markup);
    }
}

TEST(FormValidatorControls, The32768thEntryOverflowsAndKeepsTheOthers) {
    FormValidator fv;
    // Equal pairs are not merged: 32766 of them plus the hidden field make 32767, the largest
    // signed 16-bit number.
    for (int i = 0; i < 32766; ++i) fv.Readonly(u"n", u"v", true);
    fv.Hidden(u"last", u"l", u"kept");
    try {
        fv.Control(u"text", u"one", u"o", u"", Variant(u"too many"), true, false, u"");
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    ASSERT_EQ(fv.Entries().entries().size(), 32767u);
    EXPECT_EQ(fv.Entries().entries().back(), (ReadonlyEntry{u"last", u"kept"}));
}

TEST(FormValidatorControls, InitialStateAndClassInitialize) {
    // The anchors demand the whole text: 32 upper-case hexadecimal digits and four hyphens, with
    // no braces.
    RegExp guid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    FormValidator fv;
    EXPECT_TRUE(guid.Test(fv.sFormGuid)) << to_utf8(fv.sFormGuid);
    EXPECT_EQ(fv.FormGuid(), u"<input type=\"hidden\" name=\"FormGuid\" value=\"" + fv.sFormGuid + u"\"/>");
    // The identifier is a public property that IsValid sets from the post: it is written encoded.
    FormValidator posted;
    posted.sFormGuid = u"\"><script>";
    EXPECT_EQ(posted.FormGuid(), u"<input type=\"hidden\" name=\"FormGuid\" value=\"&quot;&gt;&lt;script&gt;\"/>");
    fv.Securita(Variant(u"12"));
    // Text that is not a number is ignored without an error, and the earlier 12 stays. It also
    // outlives Class_Initialize, which renews the identifier and clears the flag and the entries.
    fv.Securita(Variant(u"not a number"));
    fv.bAcceptNoSecurita = true;
    fv.Readonly(u"A", u"x", true);
    const std::u16string first = fv.sFormGuid;
    fv.Class_Initialize();
    EXPECT_TRUE(guid.Test(fv.sFormGuid));
    EXPECT_NE(fv.sFormGuid, first);
    EXPECT_FALSE(fv.bAcceptNoSecurita);
    EXPECT_TRUE(fv.Entries().entries().empty());
    EXPECT_EQ(fv.SecuritaValue(), 12);
}

TEST(FormValidatorControls, RegisteredClassDefaultsOptionalArguments) {
    Object fv = Factory::instance().create(u"tamberlo257.formvalidator");
    EXPECT_EQ(fv->InterfaceName(), u"_FormValidator");
    Variant readonly_args[] = {Variant(u"A"), Variant(u"x")};
    call(fv, u"Readonly", readonly_args);  // bReadonlyQuery defaults to false
    // Six of the eight arguments are given; the ticked flag and the trailing attributes take their
    // defaults, and the text True is converted to a boolean.
    Variant control_args[] = {Variant(u"text"), Variant(u"B"), Variant(u"b"),
                              Variant(u""),     Variant(u"y"), Variant(u"True")};
    EXPECT_EQ(call(fv, u"Control", control_args),
              Variant(u"<input type=\"text\" name=\"B\" id=\"b\"  readonly  value=\"y\" />"));
    // With no security reference the form is accepted without a request to read.
    Variant message[] = {Variant(u"B")};
    EXPECT_EQ(call(fv, u"IsValid", message), Variant(true));
    EXPECT_EQ(message[0], Variant(u"B"));
    EXPECT_EQ(call(fv, u"IsValid"), Variant(true));
    // The first 44 characters end at the opening quote of the value, just before the identifier,
    // which differs for each validator.
    EXPECT_EQ(CStr(call(fv, u"FormGuid", {}, CallKind::PropertyGet)).substr(0, 44),
              u"<input type=\"hidden\" name=\"FormGuid\" value=\"");
}
