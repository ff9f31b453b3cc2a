/*
 * Takes protected forms through the round trip of render, commit, post and check against a test
 * database. In the fixture, render_and_commit registers and stores a sample form and returns the
 * pairs a browser would post; validate hands such pairs to a new validator and returns its verdict
 * and message. The two validators are linked only by the stored rows and the FormGuid in the post,
 * so a test can alter one pair, reference or page and expect the matching refusal. Other tests
 * cover calls by name from a page, quoting and rollback in Commit, and the removal of old forms.
 */
#include <gtest/gtest.h>

#include <functional>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "database/database.h"
#include "formvalidator/form_validator.h"
#include "host/scripting_context.h"
#include "shared/identifiers.h"
#include "support/test_database.h"

using namespace automation;

namespace automation {
// Readable failure messages for the values compared below.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << to_utf8(VarTypeName(v.type())) << " " << (v.is_null() ? "" : to_utf8(CStr(v)));
}
}  // namespace automation
using formvalidator::FormValidator;
using Pairs = host::RequestData::Pairs;

namespace {

// One value that strains each stage: a quote for the SQL, tags and a literal &amp; that must not
// be decoded on the way, and Latin, Japanese and Cyrillic letters for storage.
const std::u16string surname = u"O'Brien <b>&amp;</b> M\u00fcller \u65e5\u672c \u0416";

class FormValidation : public ::testing::Test {
protected:
    // Renders the sample form with security reference 7, commits it and returns the browser's post.
    // page: the path of the page that renders it; none, without a scripting context.
    Pairs render_and_commit(int32_t securita = 7, const std::u16string& page = {}) {
        FormValidator fv;
        // Without OnStartPage the validator knows no page, and Commit stores a null PagePath.
        if (!page.empty()) {
            Object context = page_context({}, page);
            fv.OnStartPage(context);
        }
        fv.Securita(Variant(securita));
        fv.Control(u"text", u"Surname", u"sn", u"", Variant(surname), true, false, u"");
        fv.Hidden(u"MemberRef", u"mr", u"42");
        // The ticked button registers Grade_radio with Fellow; the unticked one below registers
        // nothing, so the group has a single stored row.
        fv.Control(u"radio", u"Grade", u"g1", u"", Variant(u"Fellow"), true, true, u"");
        fv.Control(u"radio", u"Grade", u"g2", u"", Variant(u"Associate"), true, false, u"");
        // Three ticked boxes share a name and give three rows called Interest_checkbox, which are
        // checked as a group. With Surname, MemberRef and Grade_radio the form has six rows.
        for (const char16_t* interest : {u"Law", u"Tax", u"Audit"})
            fv.Control(u"checkbox", u"Interest", u"i", u"", Variant(interest), true, true, u"");
        // Not read-only, so it is not registered, and the different Phone value in the returned
        // post must pass.
        fv.Control(u"text", u"Phone", u"ph", u"", Variant(u"0123"), false, false, u"");
        fv.Commit();
        // Names the form committed last: a second call in the same test replaces it, and later
        // queries then look at the newer form.
        guid_ = fv.sFormGuid;
        // Disabled controls are not posted; their hidden companions are.
        return {{u"FormGuid", fv.sFormGuid},      {u"Surname", surname},          {u"MemberRef", u"42"},
                {u"Grade_radio", u"Fellow"},      {u"Interest_checkbox", u"Law"}, {u"Interest_checkbox", u"Tax"},
                {u"Interest_checkbox", u"Audit"}, {u"Phone", u"changed freely"}};
    }

    struct Outcome {
        bool valid;
        Variant message;
    };
    // The scripting context of a request for page posting post.
    static Object page_context(const Pairs& post, const std::u16string& page) {
        host::RequestData data;
        data.form = post;
        // An empty page leaves SCRIPT_NAME out altogether, which stands for a request whose page
        // is not known.
        if (!page.empty()) data.server_variables[u"SCRIPT_NAME"] = page;
        return host::new_scripting_context(data);
    }
    // A new validator on the post-back page, as the page host sets it up.
    static Outcome validate(const Pairs& post, Variant name = Variant::missing(), int32_t securita = 7,
                            bool accept_no_securita = false, const std::u16string& page = {}) {
        FormValidator fv;
        Object context = page_context(post, page);
        fv.OnStartPage(context);
        fv.Securita(Variant(securita));
        fv.bAcceptNoSecurita = accept_no_securita;
        // The argument works both ways: on entry it may name the one field to check, and on
        // failure it comes back holding the reason. Being validate's own copy, it leaves the
        // caller's value alone.
        bool valid = fv.IsValid(name);
        return {valid, name};
    }

    // Every stored row of both tables, to show that a call changed nothing.
    std::vector<std::u16string> stored_rows() const {
        std::vector<std::u16string> rows;
        db::Connection connection = db::Connection::Open(db_.connection_string());
        for (const char16_t* sql : {u"SELECT FormGuid, Securita, InsertedDateTime FROM FormValidator",
                                    u"SELECT FormGuid, Name, Value, InsertedDateTime FROM FormValidatorData"})
            for (db::Recordset rs = connection.Execute(sql); !rs.EOF(); rs.MoveNext()) {
                std::u16string row;
                // The bar after each field keeps neighbours apart; without it, ab and c would read
                // the same as a and bc.
                for (int32_t i = 0; i < rs.FieldCount(); ++i) row += CStr(rs.Field(i)) + u"|";
                rows.push_back(row);
            }
        return rows;
    }

    int32_t count(const std::u16string& sql) const { return CLng(db_.value(sql)); }

    test_support::TestDatabase db_;
    std::u16string guid_;
};

// Takes the post by value, so the change falls on a copy and the caller can reuse the original for
// the next case.
Pairs with(Pairs post, const std::function<void(Pairs&)>& change) {
    change(post);
    return post;
}
// Changes each pair of that name and adds none: a name that is absent leaves the post as it was.
void set(Pairs& post, std::u16string_view name, std::u16string value) {
    for (auto& [n, v] : post)
        if (n == name) v = value;
}
// Removes each pair of that name, which moves the later pairs to lower positions.
void drop(Pairs& post, std::u16string_view name) {
    std::erase_if(post, [&](const auto& pair) { return pair.first == name; });
}

}  // namespace

TEST_F(FormValidation, UntouchedPostPassesAndValuesSurviveUnchanged) {
    Pairs post = render_and_commit();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FormValidator WHERE Securita = 7"), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FormValidatorData WHERE FormGuid = '" + guid_ + u"'"), 6);
    EXPECT_EQ(db_.value(u"SELECT Value FROM FormValidatorData WHERE Name = 'Surname'"), Variant(surname));

    Outcome outcome = validate(post, Variant(u""));
    EXPECT_TRUE(outcome.valid);
    EXPECT_EQ(outcome.message, Variant(u""));  // unchanged on success
    // A group posted in another order passes, and a form may be posted back more than once.
    Pairs reordered = post;
    // Positions 4 and 6 hold Law and Audit, so the group is posted as Audit, Tax, Law.
    std::swap(reordered[4].second, reordered[6].second);
    EXPECT_TRUE(validate(reordered).valid);
}

TEST_F(FormValidation, TamperedPostsAreRefusedAndChangeNothing) {
    const Pairs post = render_and_commit();
    // If this text were pasted into a query unquoted, the DELETE would empty the table; the
    // comparison of stored rows after the loop would show it.
    const std::u16string sql_guid = post[0].second + u"'; DELETE FROM FormValidatorData; --";
    // The changes by position rely on the order in render_and_commit: 0 is FormGuid, 4 to 6 are
    // the interests. In the group messages Amount is the stored count, 3. Found is 2 when one
    // value is missing or replaced, and 4 when VAT is added to the three.
    struct {
        const char* what;
        std::function<void(Pairs&)> change;
        const char16_t* message;
    } cases[] = {
        {"changed read-only text", [](Pairs& p) { set(p, u"Surname", u"Smith"); }, u"Surname  (single)"},
        {"letter case of read-only text", [](Pairs& p) { set(p, u"Surname", UCase(surname)); }, u"Surname  (single)"},
        {"changed hidden value", [](Pairs& p) { set(p, u"MemberRef", u"43"); }, u"MemberRef  (single)"},
        {"missing hidden value", [](Pairs& p) { drop(p, u"MemberRef"); }, u"MemberRef  (single)"},
        {"extra radio value", [](Pairs& p) { p.emplace_back(u"Grade_radio", u"Associate"); }, u"Grade_radio  (single)"},
        {"missing radio value", [](Pairs& p) { drop(p, u"Grade_radio"); }, u"Grade_radio  (single)"},
        {"missing check-box value", [](Pairs& p) { p.erase(p.begin() + 5); },
         u"Interest_checkbox (multi - Found:2 Amount:3 )"},
        {"extra check-box value", [](Pairs& p) { p.emplace_back(u"Interest_checkbox", u"VAT"); },
         u"Interest_checkbox (multi - Found:4 Amount:3 )"},
        {"replaced check-box value", [](Pairs& p) { p[4].second = u"VAT"; },
         u"Interest_checkbox (multi - Found:2 Amount:3 )"},
        {"missing FormGuid", [](Pairs& p) { drop(p, u"FormGuid"); }, u"Invalid FormGuid"},
        {"FormGuid in lower case", [](Pairs& p) { p[0].second = LCase(p[0].second); }, u"Invalid FormGuid"},
        {"forged FormGuid", [](Pairs& p) { p[0].second = shared::NewGuidString(u"{}"); }, u"FormGuid Not Found"},
        {"FormGuid holding SQL", [&](Pairs& p) { p[0].second = sql_guid; }, u"FormGuid Not Found"},
        {"FormGuid holding SQL before it", [](Pairs& p) { p[0].second = u"x' OR '1'='1' OR '" + p[0].second; },
         u"FormGuid Not Found"},
    };
    const std::vector<std::u16string> before = stored_rows();
    for (const auto& c : cases) {
        Outcome outcome = validate(with(post, c.change));
        EXPECT_FALSE(outcome.valid) << c.what;
        EXPECT_EQ(outcome.message, Variant(c.message)) << c.what;
    }
    EXPECT_EQ(stored_rows(), before);
    // The refusals above do not use up or block the form: its untouched post still passes.
    EXPECT_TRUE(validate(post).valid);
}

TEST_F(FormValidation, SecurityReferenceAndFieldName) {
    Pairs post = render_and_commit();
    Pairs tampered = with(post, [](Pairs& p) { set(p, u"Surname", u"Smith"); });
    // Only the rows of the named field are checked.
    EXPECT_TRUE(validate(tampered, Variant(u"MemberRef")).valid);
    EXPECT_EQ(validate(tampered, Variant(u"Surname")).message, Variant(u"Surname  (single)"));
    // The stored form belongs to security reference 7.
    EXPECT_EQ(validate(post, Variant(), 8).message, Variant(u"FormGuid Not Found"));
    // Without a security reference nothing is checked, unless the page asks for it.
    EXPECT_TRUE(validate({}, Variant(), 0).valid);
    // With the flag set, reference 0 no longer skips the check, and the empty post fails for want
    // of a FormGuid.
    EXPECT_EQ(validate({}, Variant(), 0, true).message, Variant(u"Invalid FormGuid"));
    Pairs anonymous = render_and_commit(0);
    EXPECT_TRUE(validate(anonymous, Variant(), 0, true).valid);
    EXPECT_FALSE(validate(with(anonymous, [](Pairs& p) { set(p, u"MemberRef", u"1"); }), Variant(), 0, true).valid);
    // A validator that was never given the page's context cannot read a post.
    FormValidator detached;
    // The reference must not be 0 here: IsValid would then accept the form without reading a
    // request, and nothing would be thrown.
    detached.Securita(Variant(int32_t{7}));
    Variant name;
    EXPECT_THROW(detached.IsValid(name), Error);
}

TEST_F(FormValidation, AFormBelongsToThePageThatCommittedIt) {
    const std::u16string edit = u"/address/edit.page", other = u"/forms/protected.page";
    const Pairs post = render_and_commit(7, edit);
    EXPECT_EQ(db_.value(u"SELECT PagePath FROM FormValidator WHERE FormGuid = '" + guid_ + u"'"), Variant(edit));
    EXPECT_TRUE(validate(post, Variant(), 7, false, edit).valid);
    // Its identifier and values posted to another page, or where the page is not known, are refused
    // as a changed value is.
    const std::vector<std::u16string> before = stored_rows();
    // The second path differs from the stored one only in letter case, so the comparison is exact.
    // The empty one gives a request without SCRIPT_NAME, which is refused because this form was
    // stored with a page.
    for (const std::u16string& page : {other, UCase(edit), std::u16string()}) {
        Outcome outcome = validate(post, Variant(), 7, false, page);
        EXPECT_FALSE(outcome.valid) << to_utf8(page);
        EXPECT_EQ(outcome.message, Variant(u"FormGuid Of Another Page")) << to_utf8(page);
    }
    EXPECT_EQ(stored_rows(), before);
    // A form committed with no page keeps the rule without one: any page may take it.
    const Pairs pageless = render_and_commit();
    // By now guid_ names the form without a page. Its null path is what lets the other page take
    // it in the next check.
    EXPECT_TRUE(db_.value(u"SELECT PagePath FROM FormValidator WHERE FormGuid = '" + guid_ + u"'").is_null());
    EXPECT_TRUE(validate(pageless, Variant(), 7, false, other).valid);
}

TEST_F(FormValidation, PageUsesTheRegisteredClassThroughItsContext) {
    Pairs post = render_and_commit();
    set(post, u"MemberRef", u"99");
    host::RequestData data;
    data.form = post;
    Variant context[] = {Variant(host::new_scripting_context(data))};
    Object fv = Factory::instance().create(u"tamberlo257.FormValidator");
    call(fv, u"OnStartPage", context);
    Variant securita[] = {Variant(u"7")};
    call(fv, u"Securita", securita);
    Variant message[] = {Variant()};
    EXPECT_EQ(call(fv, u"IsValid", message), Variant(false));
    EXPECT_EQ(message[0], Variant(u"MemberRef  (single)"));  // written back into the page's variable
    // The validator started with an identifier of its own; IsValid replaced it with the posted
    // one.
    EXPECT_EQ(call(fv, u"sFormGuid", {}, CallKind::PropertyGet), Variant(guid_));
}

TEST_F(FormValidation, CommitQuotesTheFormGuidAndStoresAllOrNothing) {
    FormValidator fv;
    fv.sFormGuid = u"AB'); DELETE FROM FormValidator; --";
    fv.Readonly(u"it's", u"'quoted'", true);
    fv.Commit();
    // A doubled quote in SQL stands for one quote, so this looks for the identifier exactly as set
    // above. Finding one row shows that the text was stored as data and the DELETE in it did not
    // run.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FormValidator WHERE FormGuid = 'AB''); DELETE FROM FormValidator; --'"), 1);
    EXPECT_EQ(db_.value(u"SELECT Name + '=' + Value FROM FormValidatorData WHERE FormGuid = 'AB''); DELETE FROM "
                        u"FormValidator; --'"),
              Variant(u"it's='quoted'"));

    // A failing insert leaves no part of the form behind. The trigger is made with the engine's own
    // tools, as a database administrator would.
    db_.refuse("INSERT", "FormValidatorData");
    FormValidator failing;
    failing.Readonly(u"a", u"b", true);
    EXPECT_THROW(failing.Commit(), Error);
    // The one row left is the form with the quoted identifier. A second would mean that the failed
    // Commit kept its FormValidator row although the insert into FormValidatorData was refused.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FormValidator"), 1);
}

TEST_F(FormValidation, ClearDataRemovesFormsFromTwoDaysBack) {
    // Commits a form and then moves its time back in both tables, as each has its own
    // InsertedDateTime. The serial counts days, so subtracting 2 gives the same time of day two
    // days ago.
    auto commit_dated = [&](int days_back) {
        FormValidator fv;
        fv.Readonly(u"n", u"v", true);
        fv.Commit();
        std::u16string when = ascii(format_iso(Date{Now().serial - days_back}, ' ')) + u".000";
        for (const char16_t* table : {u"FormValidator", u"FormValidatorData"})
            db_.exec(u"UPDATE " + std::u16string(table) + u" SET InsertedDateTime = '" + when +
                     u"' WHERE FormGuid = '" + fv.sFormGuid + u"'");
        return fv.sFormGuid;
    };
    const std::u16string today = commit_dated(0), yesterday = commit_dated(1), older = commit_dated(2);
    // This validator has registered nothing and committed nothing: ClearData works on the forms in
    // the tables, not on its own.
    FormValidator().ClearData();
    for (const char16_t* table : {u"FormValidator", u"FormValidatorData"}) {
        const std::u16string sql = u"SELECT COUNT(*) FROM " + std::u16string(table) + u" WHERE FormGuid = '";
        EXPECT_EQ(count(sql + today + u"'"), 1) << to_utf8(table);
        // The limit falls between the two older forms: one day back is kept, two days back is
        // removed, from both tables alike.
        EXPECT_EQ(count(sql + yesterday + u"'"), 1) << to_utf8(table);
        EXPECT_EQ(count(sql + older + u"'"), 0) << to_utf8(table);
    }
}
