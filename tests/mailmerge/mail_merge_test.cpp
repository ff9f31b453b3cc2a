// MailMerge against a fresh demo database: merge lists, options, e-mail address options and the
// merge of e-mail text, with the debug convention on and off.
#include "mailmerge/mail_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/module_state.h"
#include "support/late_bound.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// The statement LastSql must hold after group 2 fails to load. It is compared as a whole, so the
// space before the comma and the group number written into it count too.
constexpr char16_t kGroupQuery[] =
    u"SELECT m.merge_field , m.merge_description FROM web_mailmerge m JOIN web_mailmerge_permission p ON "
    u"p.web_mailmerge_ref = m.web_mailmerge_ref AND web_mailmerge_group_ref = 2 ORDER BY m.merge_description";

// gtest builds a new fixture for each test, so every test starts with its own demo database and an
// empty MailMerge. The database is declared first because members are built in order and destroyed
// in reverse: it exists before mm and outlives it.
class MailMergeTest : public ::testing::Test {
protected:
    test_support::TestDatabase database{test_support::Seed::Demo};
    mailmerge::MailMerge mm;

    // The flag lives in the shared module state, not in mm. Off, a failing call throws an
    // automation error; on, the call returns and leaves the number and text in LastError.
    void trap(bool on) { shared::module_state().sys_debug = on; }
    // Joins the keys in the order the list holds them, each followed by a semicolon, so one
    // comparison checks both content and order and an empty list gives "". The cast is unchecked:
    // the object passed must be a Dictionary.
    static std::u16string keys(const automation::Object& list) {
        std::u16string out;
        for (const Variant& k : static_cast<automation::Dictionary&>(*list).Keys()) out += automation::CStr(k) + u";";
        return out;
    }
    static int32_t count(const automation::Object& list) { return static_cast<automation::Dictionary&>(*list).Count(); }
    // Merges body for one recipient with the fields of group 1: {result, the body afterwards}.
    std::pair<std::u16string, std::u16string> merge(std::u16string body, int32_t email_ref,
                                                    bool return_if_false = true) {
        // BuildEmailText rewrites its first argument in place. body is this function's own copy,
        // so the caller's text stays as it was and the merged copy goes back as the second half of
        // the pair. The call must finish before the pair is built.
        std::u16string result = mm.BuildEmailText(body, email_ref, 1, return_if_false, u"");
        return {result, body};
    }
};

}  // namespace

TEST_F(MailMergeTest, MergeFieldsOfAGroupInDescriptionOrderAsOptions) {
    mm.GetMergeFields(2, false, u"");
    EXPECT_EQ(keys(mm.MergeFieldList()), u"[/FORENAME];[/SURNAME];");
    // Text set 0 has no labels, so the descriptions word the options; text set 1 has its own.
    EXPECT_EQ(mm.ReturnMergeOptionsList(),
              u"<option value=\"[/FORENAME]\">Forename</option><option value=\"[/SURNAME]\">Surname</option>");
    // After this change the text table and the description ("Surname") differ, so "Family name"
    // below can only have come from text set 1.
    database.exec(u"UPDATE web_text SET web_text = 'Family name' WHERE web_text_label = '[/SURNAME]'");
    mm.TextID(1);
    EXPECT_EQ(mm.ReturnMergeOptionsList(),
              u"<option value=\"[/FORENAME]\">Forename</option><option value=\"[/SURNAME]\">Family name</option>");
    mm.ClearMergeList();
    EXPECT_EQ(mm.ReturnMergeOptionsList(), u"");
    // Emptying the list leaves the flag as it was: clearMergeObj is a setting, not a sign that the
    // list has been cleared.
    EXPECT_TRUE(mm.clearMergeObj);

    // The list was emptied above, so group 1 can load without the clear argument although it
    // shares [/FORENAME] and [/SURNAME] with group 2.
    mm.GetMergeFields(1, false, u"");
    EXPECT_EQ(keys(mm.MergeFieldList()),
              u"[/ACCOUNTNAME];[/COMPANY];[/FORENAME];[/TOWN];[/MEMBERNO];[/SALUTATION];[/SURNAME];");
    // Keys compare with letter case counting; a key already present is refused.
    mm.addMergeField(Variant(u"Lower case"), Variant(u"[/surname]"));
    // The key is the second argument and the description the first. A different description does
    // not help: the key alone decides whether the entry is a duplicate.
    EXPECT_EQ(test_support::error_number_of([&] { mm.addMergeField(Variant(u"Again"), Variant(u"[/surname]")); }),
              automation::err::DuplicateKey);
    mm.addSqlField(Variant(u"SELECT 1"), Variant(u"[/ONE]"));
    EXPECT_EQ(test_support::error_number_of([&] { mm.addSqlField(Variant(u"SELECT 2"), Variant(u"[/ONE]")); }),
              automation::err::DuplicateKey);
}

TEST_F(MailMergeTest, LoadingAGroupTwiceFailsUnlessClearedOrKept) {
    mm.GetMergeFields(2, false, u"");
    EXPECT_EQ(test_support::error_number_of([&] { mm.GetMergeFields(2, false, u""); }), automation::err::DuplicateKey);

    trap(true);
    // The same repeated load as above, but with trapping on it returns normally. The duplicate key
    // shows up only as error number 457 at the start of LastError, and LastSql keeps the statement
    // that was being loaded.
    mm.GetMergeFields(2, false, u"");
    EXPECT_EQ(mm.LastError.substr(0, 5), u"457: ");
    EXPECT_EQ(mm.LastSql, kGroupQuery);

    mm.GetMergeFields(1, true, u"");  // clear: a fresh list
    EXPECT_EQ(count(mm.MergeFieldList()), 7);
    mm.clearMergeObj = false;  // the page keeps the list: nothing is loaded
    mm.GetMergeFields(2, false, u"");
    EXPECT_EQ(count(mm.MergeFieldList()), 7);
}

TEST_F(MailMergeTest, MergesTheRecipientsValues) {
    struct Case {
        const char16_t* body;
        int32_t email_ref;
        const char16_t* merged;
    } cases[] = {
        // John Smith (member 1); his work address belongs to him too.
        {u"Dear [/SALUTATION], member [/MEMBERNO] of [/COMPANY].", 1, u"Dear Mr Smith, member 1 of Acme Widgets Ltd."},
        {u"[/FORENAME] [/SURNAME]", 8, u"John Paul Smith"},
        // Three occurrences take the same value; a marker in other letter case stays.
        {u"[/SURNAME], [/SURNAME], [/SURNAME]; [/surname]", 2, u"O'Brien, O'Brien, O'Brien; [/surname]"},
        // An organisation's address merges with the organisation's member record.
        {u"[/ACCOUNTNAME] in [/TOWN]", 6, u"Acme Widgets Ltd in Sheffield"},
        {u"No markers at all.", 3, u"No markers at all."},
        {u"", 3, u""},
    };
    for (const auto& c : cases) {
        auto [result, body] = merge(c.body, c.email_ref);
        EXPECT_EQ(body, c.merged) << automation::to_utf8(c.body);
        EXPECT_EQ(result, c.merged) << automation::to_utf8(c.body);
    }
    // LastSql reflects the last case in the table, which uses e-mail reference 3. Adding a case
    // with another recipient at the end changes this expectation.
    EXPECT_EQ(mm.LastSql, u"SELECT member_ref FROM member WHERE individual_ref = 3");
}

// Traced: <who> becomes "[/SURNAME]!", and the later [/SURNAME] entry turns that into "Smith!".
// "[/FORE" leaves "XNAME]", which [/FORENAME] no longer matches. "[/SURNAME] " with its trailing
// space takes only the first occurrence, giving "Mr", and the group's own marker then replaces the
// second, giving "MrSmithx".
TEST_F(MailMergeTest, MarkersAreReplacedInListOrder) {
    // The page's fields come first, then the group's. A value holding a later marker is merged
    // again; a marker that is the start of another takes its text away from it.
    struct Case {
        const char16_t* field;
        const char16_t* sql;
        const char16_t* body;
        const char16_t* merged;
    } cases[] = {
        {u"<who>", u"SELECT '[/SURNAME]!'", u"Hi <who>", u"Hi Smith!"},
        {u"[/FORE", u"SELECT 'X'", u"[/FORENAME] [/SURNAME]", u"XNAME] Smith"},
        {u"[/SURNAME] ", u"SELECT 'Mr'", u"[/SURNAME] [/SURNAME]x", u"MrSmithx"},
    };
    for (const auto& c : cases) {
        // A new object for each case, since a field added for one case would otherwise stay in the
        // list and take part in the next.
        mailmerge::MailMerge fresh;
        fresh.addSqlField(Variant(c.sql), Variant(c.field));
        std::u16string body = c.body;
        EXPECT_EQ(fresh.BuildEmailText(body, 1, 1, true, u""), c.merged) << automation::to_utf8(c.body);
    }
}

// The count is three plus the number of different markers found, not of occurrences: [/SURNAME]
// twice and [/FORENAME] once cost 3 + 2 = 5. A marker in the wrong letter case is not found and
// costs nothing.
TEST_F(MailMergeTest, OneQueryPerMarkerFoundBesidesTheRecipientsOwn) {
    // The e-mail row, the member row and the merge-SQL list, then one query per marker found.
    struct Case {
        const char16_t* body;
        uint64_t statements;
    } cases[] = {{u"No markers.", 3}, {u"[/SURNAME] [/SURNAME] [/FORENAME]", 5}, {u"[/surname]", 3}};
    for (const auto& c : cases) {
        // The counter is a running total, so only the difference across the merge is compared.
        const uint64_t before = db::statements_run();
        merge(c.body, 1);
        EXPECT_EQ(db::statements_run() - before, c.statements) << automation::to_utf8(c.body);
    }
    mm.clearSqlMergeObj = false;  // the page keeps the list
    const uint64_t before = db::statements_run();
    // The list filled by the merges above is reused, which saves the list query: the e-mail row,
    // the member row and one marker query make 3 instead of 4.
    merge(u"[/SURNAME]", 1);
    EXPECT_EQ(db::statements_run() - before, 3u);
}

TEST_F(MailMergeTest, AMissingValueEmptiesTheResultOnlyWhenAsked) {
    // Zoe has no company; reference 99 has no row, so it merges with member 0.
    for (int32_t email_ref : {4, 99}) {
        // With return_if_false left at true, one missing value empties the whole result, yet the
        // body is still merged. A caller who needs the partial text has to read the body, not the
        // result.
        auto [result, body] = merge(u"Hello [/COMPANY]!", email_ref);
        EXPECT_EQ(result, u"");
        EXPECT_EQ(body, u"Hello !");
        std::tie(result, body) = merge(u"Hello [/COMPANY]!", email_ref, false);
        EXPECT_EQ(result, u"Hello !");
        EXPECT_EQ(body, u"Hello !");
    }
    // A missing value is an ordinary outcome, not an error, so nothing is recorded even for a
    // reference without a row.
    EXPECT_EQ(mm.LastError, u"");
}

TEST_F(MailMergeTest, OnlyMarkersInTheBodyRunTheirQueries) {
    // A broken query whose marker is absent is never run; when present it fails the call, or with
    // trapping on leaves "" with the body merged up to that point.
    mm.addSqlField(Variant(u"SELECT forenames FROM individual WHERE individual_ref = [/MEM]"), Variant(u"<first>"));
    mm.addSqlField(Variant(u"SELECT nothing FROM nowhere"), Variant(u"<broken>"));
    EXPECT_EQ(merge(u"Hi <first>", 1).first, u"Hi John Paul");
    EXPECT_NE(test_support::error_number_of([&] { merge(u"Hi <first> <broken>", 1); }), 0);

    trap(true);
    auto [result, body] = merge(u"Hi <first> <broken> [/SURNAME]", 1);
    EXPECT_EQ(result, u"");
    // The list order is <first>, <broken>, then the group's markers. The failure at the second
    // entry ends the loop, so the first is already replaced and [/SURNAME] is never reached.
    EXPECT_EQ(body, u"Hi John Paul <broken> [/SURNAME]");
    EXPECT_NE(mm.LastError.find(u": "), std::u16string::npos);
}

TEST_F(MailMergeTest, AFailingFieldLoadEndsOnlyTheLoad) {
    mm.addSqlField(Variant(u"SELECT surname FROM individual WHERE individual_ref = 2"), Variant(u"[/NAME]"));
    // The query that loads a group's fields joins this table, so dropping it makes the load fail
    // while the query of the page's own [/NAME] field still works.
    database.exec(u"DROP TABLE web_mailmerge_permission");
    EXPECT_NE(test_support::error_number_of([&] { merge(u"[/NAME]", 1); }), 0);

    trap(true);
    auto [result, body] = merge(u"[/NAME] [/SURNAME]", 1);
    // Unlike a failing marker query, a trapped load failure does not end the merge. [/NAME] was in
    // the list beforehand and is replaced; [/SURNAME] would have come from the group, so it stays
    // as text.
    EXPECT_EQ(result, u"O'Brien [/SURNAME]");
    // LastSql still names the failed load, although the [/NAME] query has run as well.
    EXPECT_EQ(mm.LastSql.substr(0, 38), u"SELECT m.merge_field , m.merge_sql FRO");
    EXPECT_NE(mm.LastError, u"");
}

TEST_F(MailMergeTest, TheMergeSqlListIsLoadedOnceWhileKept) {
    merge(u"[/SURNAME]", 1);
    EXPECT_EQ(count(mm.MergeSqlList()), 7);
    // Reloading adds no key twice and keeps a field the page defined itself.
    mm.ClearSqlList();
    mm.addSqlField(Variant(u"SELECT 'own'"), Variant(u"[/SURNAME]"));
    EXPECT_EQ(merge(u"[/SURNAME]", 1).first, u"own");
    // The page's own [/SURNAME] plus the six other fields of the group, so the total is again 7.
    EXPECT_EQ(count(mm.MergeSqlList()), 7);
    mm.clearSqlMergeObj = false;
    mm.ClearSqlList();
    // ClearSqlList empties the list even with the flag off, and the flag then stops it from being
    // loaded again. With no entries left, the marker stays in the text.
    EXPECT_EQ(merge(u"[/SURNAME]", 1).first, u"[/SURNAME]");
}

TEST_F(MailMergeTest, EmailAddressOptions) {
    mm.GetMergeFields(2, false, u"");
    // Ordered by surname, else company name; HTML-encoded.
    database.exec(u"UPDATE organisation SET company_name = 'Acme & <Sons>' WHERE organisation_ref = 1");
    // Spaces around the numbers are accepted, and the order of the references does not affect the
    // order of the options.
    EXPECT_EQ(mm.GetEmailAddresses(u" 6, 2,1", u""),
              u"<option>Acme &amp; &lt;Sons&gt; (info@acme.example.com)</option>"
              u"<option>Anne-Marie O'Brien (annemarie.obrien@example.org)</option>"
              u"<option>John Paul Smith (john.smith@example.com)</option>");
    EXPECT_EQ(mm.ReturnMergeOptionsList(), u"");  // the merge-field list was emptied
    // References that match no row, here -4 and 0, are skipped without an error. An address with
    // both a company and a person shows both names.
    EXPECT_EQ(mm.GetEmailAddresses(u"8,-4,0", u""),
              u"<option>Acme &amp; &lt;Sons&gt; John Paul Smith (j.smith@acme.example.com)</option>");

    for (const char16_t* short_list : {u"5", u""}) {
        mm.LastError.clear();
        // A single reference is answered like an empty list: "" and a message in LastError,
        // without throwing although trapping is off.
        EXPECT_EQ(mm.GetEmailAddresses(short_list, u""), u"");
        EXPECT_EQ(mm.LastError, u"No email refs entered");
    }
}

// Every item must be a whole number within 32 bits before it goes into the IN list. Empty items,
// decimals, inner spaces and &H notation are refused as invalid calls; 2147483648, one above the
// largest value, is an overflow. The message quotes the offending item, counting from 1.
TEST_F(MailMergeTest, EmailReferencesReachTheQueryOnlyAsWholeNumbers) {
    struct Case {
        const char16_t* refs;
        int32_t number;
        const char16_t* named;
    } cases[] = {
        {u"1,x", automation::err::InvalidCall, u"'x' (item 2 of the list)"},
        {u"1,,2", automation::err::InvalidCall, u"'' (item 2 of the list)"},
        {u"1,", automation::err::InvalidCall, u"'' (item 2 of the list)"},
        {u"1.5,2", automation::err::InvalidCall, u"'1.5'"},
        {u"1 2,3", automation::err::InvalidCall, u"'1 2'"},
        {u"1) OR (1=1", automation::err::InvalidCall, u"'1) OR (1=1'"},
        {u"1,&H10", automation::err::InvalidCall, u"'&H10'"},
        {u"2,99999999999999999999", automation::err::Overflow, u"'99999999999999999999'"},
        {u"2147483648,1", automation::err::Overflow, u"'2147483648'"},
    };
    for (const auto& c : cases) {
        // A plain try block, because the description is checked as well as the number. ADD_FAILURE
        // is reached only when the call returns without throwing.
        try {
            mm.GetEmailAddresses(c.refs, u"");
            ADD_FAILURE() << "accepted " << automation::to_utf8(c.refs);
        } catch (const automation::Error& e) {
            EXPECT_EQ(e.number(), c.number) << automation::to_utf8(c.refs);
            EXPECT_NE(e.description().find(c.named), std::u16string::npos) << automation::to_utf8(e.description());
        }
    }
    // Both ends of the 32-bit range are accepted; they simply match no row.
    EXPECT_EQ(mm.GetEmailAddresses(u"-2147483648,2147483647", u""), u"");

    trap(true);
    EXPECT_EQ(mm.GetEmailAddresses(u"1,2,x", u""), u"");
    EXPECT_EQ(mm.LastError.substr(0, 3), u"5: ");
    // The statement is built item by item, so LastSql ends with the two references accepted before
    // 'x' stopped it.
    EXPECT_EQ(mm.LastSql.substr(mm.LastSql.size() - 8), u"IN (1,2,");
}

TEST_F(MailMergeTest, TenThousandRecipientsInOneList) {
    std::u16string refs;
    for (int i = 1; i <= 10000; ++i) refs += automation::decimal(i) + u",";
    // Removes the last comma, since an empty final item would be refused.
    refs.pop_back();
    std::u16string options = mm.GetEmailAddresses(refs, u"");
    size_t count = 0;
    for (size_t at = options.find(u"<option>"); at != std::u16string::npos; at = options.find(u"<option>", at + 1))
        ++count;
    // Address 9 is counted too, although GetEmailAddress returns "" for it: the option list does
    // not apply the syntax check.
    EXPECT_EQ(count, 9u);  // every e-mail row of the demo data
}

TEST_F(MailMergeTest, SingleAddressesAndTheirIndividuals) {
    EXPECT_EQ(mm.GetEmailAddress(1), u"john.smith@example.com");
    EXPECT_EQ(mm.GetEmailAddress(9), u"");   // fails the syntax check
    EXPECT_EQ(mm.GetEmailAddress(99), u"");  // no row
    EXPECT_EQ(mm.GetIndividualRef(8), 1);
    EXPECT_EQ(mm.GetIndividualRef(6), 0);  // an organisation's address
    EXPECT_EQ(mm.GetIndividualRef(99), 0);
    EXPECT_TRUE(mm.CheckEmailAddress(u"a@b.co"));
    EXPECT_FALSE(mm.CheckEmailAddress(u"@b.com"));

    // Replaces the shared connection string with a database that cannot be opened. This comes last
    // because the lookups above need the demo database.
    shared::SetSharedConnectionString(u"Provider=SQLite;Data Source=/nonexistent/folder/x.db");
    EXPECT_NE(test_support::error_number_of([&] { mm.GetEmailAddress(1); }), 0);
    trap(true);
    // The same "" as for an unknown reference, so LastError is what reveals the failure.
    EXPECT_EQ(mm.GetEmailAddress(1), u"");
    EXPECT_NE(mm.LastError, u"");
}

TEST_F(MailMergeTest, PagesCallItByNameWithOmittedArgumentsAndAByReferenceBody) {
    automation::Object o = automation::Factory::instance().create(u"tamberlo257.MailMerge");
    std::vector<Variant> group{Variant(int32_t{2})};
    o->Invoke(u"GetMergeFields", automation::CallKind::Method, group);
    EXPECT_EQ(o->Invoke(u"ReturnMergeOptionsList", automation::CallKind::Method, {}),
              Variant(u"<option value=\"[/FORENAME]\">Forename</option><option value=\"[/SURNAME]\">Surname</option>"));
    // emailBody, emailRef, group; ReturnIfMergeValuesFalse and connectionString omitted.
    std::vector<Variant> args{Variant(u"Hi [/FORENAME] of [/COMPANY]"), Variant(u"2"), Variant(int32_t{1})};
    // The reference is passed as the string "2" and converted on the way. Invoke writes the merged
    // body back into args[0], so the vector must be refilled before the next call.
    EXPECT_EQ(o->Invoke(u"BuildEmailText", automation::CallKind::Method, args),
              Variant(u"Hi Anne-Marie of Northern Trust"));
    EXPECT_EQ(args[0], Variant(u"Hi Anne-Marie of Northern Trust"));
    args = {Variant(u"Hi [/COMPANY]"), Variant(int32_t{4}), Variant(int32_t{1})};
    // The omitted ReturnIfMergeValuesFalse counts as true: the missing company empties the result,
    // while args[0] still receives "Hi ".
    EXPECT_EQ(o->Invoke(u"BuildEmailText", automation::CallKind::Method, args), Variant(u""));
    EXPECT_EQ(args[0], Variant(u"Hi "));
    std::vector<Variant> put{Variant(false)};
    o->Invoke(u"clearSqlMergeObj", automation::CallKind::PropertyPut, put);
    EXPECT_EQ(o->Invoke(u"clearSqlMergeObj", automation::CallKind::PropertyGet, {}), Variant(false));
    std::vector<Variant> bad{Variant(u"1,two")};
    // An error raised inside the method keeps its number when the call is made by name.
    EXPECT_EQ(
        test_support::failure_of([&] { o->Invoke(u"GetEmailAddresses", automation::CallKind::Method, bad); }).number,
        automation::err::InvalidCall);
}
