// Parties created against a fresh SQLite database and read back row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "address/address.h"
#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

Variant null() {
    return Variant::null();
}

// The first row of a query, as the database gives it.
std::vector<Variant> row(const std::u16string& sql) {
    db::Connection c = db::Connection::Open(shared::GetConnectionString());
    db::Recordset rs = c.Execute(sql);
    std::vector<Variant> values;
    // No rows gives an empty vector. Callers that index [0] directly therefore rely on the row
    // being there, whereas count() uses at(0) and throws.
    if (rs.EOF()) return values;
    for (int32_t i = 0; i < rs.FieldCount(); ++i) values.push_back(rs.Field(i));
    return values;
}

int32_t count(const std::u16string& sql) {
    return automation::CLng(row(sql).at(0));
}

// AddIndividual's arguments with their defaults, so a test names only what it sets.
struct Person {
    // The tests fill this with designated initialisers, which must follow the order of
    // declaration, so moving a member can stop them compiling.
    std::u16string Title{}, Forenames{}, Surname{}, Gender{}, DateOfBirth{}, Honours{};
    int32_t Status = 0;
    std::u16string Comments{}, PreviousSurname{}, Overseas{}, ExcludeDirectMailing{};
    int32_t IndividualType = 0;
    std::u16string NINumber{}, Salutation{};
};

// Arguments of AddContact that the tests vary. MainContact and MainOrganisation are also results:
// the call can turn an N into Y when there is no current main row.
struct Contact {
    int32_t organisationRef = 0, individualRef = 0;
    std::u16string DisplayName{}, JobTitle{};
    std::u16string ValidFrom{}, ValidTo{}, MainContact{}, MainOrganisation{}, ExcludeDirectM{};
};

class PartyCreation : public ::testing::Test {
protected:
    test_support::TestDatabase database;
    contacts::address a;

    // Takes p by reference because AddIndividual writes back: Gender receives the derived value
    // and Forenames is cut to its first word. A Person used twice would start the second call with
    // the changed values.
    int32_t add(Person& p) {
        return a.AddIndividual(p.Title, p.Forenames, p.Surname, p.Gender, p.DateOfBirth, p.Honours, p.Status,
                               p.Comments, p.PreviousSurname, p.Overseas, p.ExcludeDirectMailing, p.IndividualType,
                               p.NINumber, u"", p.Salutation);
    }
    int32_t add(Contact& c) {
        return a.AddContact(c.organisationRef, c.individualRef, c.DisplayName, c.JobTitle, 0, 0, c.ValidFrom, c.ValidTo,
                            c.MainContact, c.MainOrganisation, c.ExcludeDirectM, 0, u"");
    }
    int32_t add_organisation(const std::u16string& name) {
        return a.AddOrganisation(name, u"", u"", 0, 0, u"", u"", u"", u"", u"");
    }
    // A trigger that refuses inserts, created with the engine's own tool: the components' dialect
    // has no statements with inner semicolons.
    void refuse_inserts(const char* table, const char* when = "") { database.refuse("INSERT", table, when); }
    // The text goes into the statement unescaped, so neither argument may hold an apostrophe. It
    // adds a row and does not replace one; a test that changes an existing template runs an UPDATE
    // instead.
    void set_template(const std::u16string& entry, const std::u16string& value) {
        shared::ExecuteSql(u"INSERT INTO app_profile (section, entry, value) VALUES ('LabelName', '" + entry + u"', '" +
                           value + u"')");
    }
    // individual: forenames, initials, known_as, salutation, label_name, gender; member: account_name.
    std::vector<Variant> names_of(int32_t key) {
        auto names =
            row(u"SELECT forenames, initials, known_as, salutation, label_name, gender FROM individual "
                u"WHERE individual_ref = " +
                automation::decimal(key));
        auto member = row(u"SELECT account_name FROM member WHERE individual_ref = " + automation::decimal(key));
        // The marker text tells a missing member row apart from a member row whose account name is
        // null.
        names.push_back(member.empty() ? Variant(u"(no member row)") : member[0]);
        return names;
    }
};

}  // namespace

TEST_F(PartyCreation, GenderFromTitle) {
    struct Case {
        std::u16string title, gender, stored;
    } cases[] = {
        {u"Mrs", u"", u"F"}, {u"mRS", u"", u"F"}, {u"Mr", u"", u"M"},
        {u"sir", u"", u"M"}, {u"S", u"", u"F"},    // a tail of MRS and MS
        {u"Dr", u"", u""},   {u"Mr", u"F", u"F"},  // a given gender is kept
    };
    // Titles match in any case, and a gender that is given is not overruled by the title: Mr with
    // F stays F.
    for (const auto& c : cases) {
        Person p{.Title = c.title, .Surname = u"Smith", .Gender = c.gender};
        int32_t key = add(p);
        ASSERT_GT(key, 0);
        Variant stored = row(u"SELECT gender FROM individual WHERE individual_ref = " + automation::decimal(key))[0];
        // An unknown gender is null in the database but an empty string in the caller's variable,
        // hence the two separate checks.
        EXPECT_EQ(stored, c.stored.empty() ? null() : Variant(c.stored)) << automation::to_utf8(c.title);
        EXPECT_EQ(p.Gender, c.stored);  // written back to the caller
    }
}

TEST_F(PartyCreation, DerivedNamesSeeTheFirstForenameOnly) {
    // Putting both initials and forenames in the template makes visible which version of the
    // forenames the label is built from.
    set_template(u"Label", u"<Initials> <Forenames> <Surname>");
    Person p{.Title = u"Dr", .Forenames = u"anne marie", .Surname = u"O'Neill"};
    int32_t key = add(p);
    ASSERT_GT(key, 0);
    // The row keeps the full "anne marie" and the initials "A M" taken from it. Working out
    // known_as then shortens the variable to "anne", and the label is built from that. Initials of
    // a single word are not upper-cased, so <Initials> gives "a" and the label reads "a anne
    // O'Neill", which the member row takes as its account name.
    EXPECT_EQ(names_of(key), (std::vector<Variant>{u"anne marie", u"A M", u"anne", u"Dr O'Neill", u"a anne O'Neill",
                                                   null(), u"a anne O'Neill"}));
    EXPECT_EQ(p.Forenames, u"anne");
    // The member insert is the last statement of the call, so LastSql shows it, with the
    // apostrophe doubled.
    EXPECT_EQ(a.LastSql, u"INSERT INTO member (individual_ref, account_name) VALUES (" + automation::decimal(key) +
                             u",'a anne O''Neill')");
}

TEST_F(PartyCreation, SurnameOnlyAndNoNameAtAll) {
    Person surname_only{.Surname = u"Smith"};
    int32_t key = add(surname_only);
    // Without title or forenames, the salutation, label and account name all come down to the
    // surname, with no stray blank in front.
    EXPECT_EQ(names_of(key), (std::vector<Variant>{null(), null(), null(), u"Smith", u"Smith", null(), u"Smith"}));
    Person nobody{.Comments = u"walk-in"};
    key = add(nobody);
    ASSERT_GT(key, 0);
    // With no name at all the derived names are null, not empty text. The last null also shows
    // that a member row was still written, as a missing one would give the marker text.
    EXPECT_EQ(names_of(key), (std::vector<Variant>{null(), null(), null(), null(), null(), null(), null()}));
}

TEST_F(PartyCreation, GivenSalutationWinsAndOtherColumnsArrive) {
    Person p{.Title = u"Ms",
             .Forenames = u"Jo",
             .Surname = u"Bloggs",
             .DateOfBirth = u"1970-03-12",
             .Honours = u"OBE",
             .Status = 2,
             .ExcludeDirectMailing = u"Y",
             .IndividualType = 0,
             .NINumber = u"AB123456C",
             .Salutation = u"Dear Jo"};
    int32_t key = add(p);
    auto r =
        row(u"SELECT salutation, honours, individual_status, exclude_direct_m, type, ni_number, "
            u"date_of_birth FROM individual WHERE individual_ref = " +
            automation::decimal(key));
    // Without a given salutation, title and surname would have made it "Ms Bloggs".
    EXPECT_EQ(r[0], Variant(u"Dear Jo"));
    EXPECT_EQ(r[1], Variant(u"OBE"));
    EXPECT_EQ(r[2], Variant(int32_t{2}));
    EXPECT_EQ(r[3], Variant(u"Y"));
    EXPECT_EQ(r[4], null());  // a type below 1 is "not given"
    EXPECT_EQ(r[5], Variant(u"AB123456C"));
    // Day 12 and month 3 could each be read as the other, so this also checks that the date was
    // not stored with the two swapped.
    EXPECT_EQ(automation::format_date(automation::CDate(r[6])), u"12/03/1970");
}

TEST_F(PartyCreation, NameTemplates) {
    std::u16string forenames = u"John Paul";
    // No template rows exist yet, so these first calls show the built-in form: title and surname,
    // or the surname alone when the title is empty.
    EXPECT_EQ(a.GetSalutationName(u"Mr", u"Smith", u"", u"", u"", u""), u"Mr Smith");
    EXPECT_EQ(a.GetLabelName(u"", u"Smith", u"", u"", u"", u""), u"Smith");
    EXPECT_EQ(a.GetKnownAsName(u"", u"", forenames, u"", u"", u""), u"John");
    // GetKnownAsName shortens the caller's forenames to the first word, which is why a named
    // variable is passed.
    EXPECT_EQ(forenames, u"John");

    // A blank template and one that reads "False" count as missing; placeholders are case-sensitive
    // and replaced in order, so a name part holding a later placeholder is replaced again.
    set_template(u"Salutation", u"   ");
    set_template(u"Label", u"False");
    set_template(u"KnownAs", u"<title> <Forename1> <Forenames>");
    EXPECT_EQ(a.GetSalutationName(u"Mr", u"Smith", u"", u"", u"", u""), u"Mr Smith");
    EXPECT_EQ(a.GetLabelName(u"Mr", u"Smith", u"", u"", u"", u""), u"Mr Smith");
    forenames = u"Ann <Honours> Lee";
    // <title> is in lower case and stays as it is. <Forename1> gives "Ann", then <Forenames> puts
    // in "Ann <Honours> Lee", whose <Honours> is replaced later by CBE. The result is "<title> Ann
    // Ann CBE Lee".
    EXPECT_EQ(a.GetKnownAsName(u"Ms", u"", forenames, u"CBE", u"", u""), u"<title> Ann Ann CBE Lee");
    shared::ExecuteSql(u"UPDATE app_profile SET value = '<Forenames> (<Title>)' WHERE entry = 'Salutation'");
    // <Title> is replaced before <Forenames>, so a <Title> brought in by the forenames comes too
    // late and stays in the text.
    EXPECT_EQ(a.GetSalutationName(u"Dr", u"", u"<Title>", u"", u"", u""), u"<Title> (Dr)");
    // <Initials> comes after <Forenames>, so here the text brought in by the forenames is replaced
    // and becomes J.
    EXPECT_EQ(a.GetSalutationName(u"Dr", u"", u"<Initials>", u"", u"J", u""), u"J (Dr)");
}

TEST_F(PartyCreation, MemberRowOfAnOrganisation) {
    int32_t key = add_organisation(u"O'Brien & Sons");
    ASSERT_GT(key, 0);
    auto r =
        row(u"SELECT company_name, trading_as, label_name, exclude_direct_m FROM organisation "
            u"WHERE organisation_ref = " +
            automation::decimal(key));
    // Trading name and label both fall back to the company name when left empty, and the
    // apostrophe survives the trip through the SQL text.
    EXPECT_EQ(r, (std::vector<Variant>{u"O'Brien & Sons", u"O'Brien & Sons", u"O'Brien & Sons", null()}));
    EXPECT_EQ(row(u"SELECT account_name FROM member WHERE organisation_ref = " + automation::decimal(key))[0],
              Variant(u"O'Brien & Sons"));

    key = a.AddOrganisation(u"Acme Holdings", u"Acme", u"ACME Ltd", 3, 1, u"note", u"Y", u"y", u"Y", u"");
    r =
        row(u"SELECT trading_as, label_name, type, status, overseas, head_office, comments, exclude_direct_m "
            u"FROM organisation WHERE organisation_ref = " +
            automation::decimal(key));
    // Just the capital Y sets a flag: head_office was given as "y" and is stored as null.
    EXPECT_EQ(r, (std::vector<Variant>{u"Acme", u"ACME Ltd", int32_t{3}, int32_t{1}, u"Y", null(), u"note", u"Y"}));
    // The account name follows the label, not the company or trading name.
    EXPECT_EQ(row(u"SELECT account_name FROM member WHERE organisation_ref = " + automation::decimal(key))[0],
              Variant(u"ACME Ltd"));
}

TEST_F(PartyCreation, FirstCurrentContactAndOrganisationBecomeMain) {
    Person p{.Title = u"Mr", .Forenames = u"Tom", .Surname = u"Jones"};
    int32_t person = add(p);
    int32_t org = add_organisation(u"Acme");
    int32_t other_org = add_organisation(u"Other");

    // Asks for N on both flags, to show that the first current contact is made main regardless.
    Contact first{.organisationRef = org, .individualRef = person, .MainContact = u"N", .MainOrganisation = u"N"};
    int32_t c1 = add(first);
    EXPECT_EQ(first.MainContact, u"Y");
    EXPECT_EQ(first.MainOrganisation, u"Y");
    auto r =
        row(u"SELECT display_name, main_contact, main_organisation, exclude_direct_m, rank FROM contact "
            u"WHERE contact_ref = " +
            automation::decimal(c1));
    // The empty display name is filled from the person as "Mr Jones". A contact stores N for the
    // mailing flag where individuals and organisations store null.
    EXPECT_EQ(r, (std::vector<Variant>{u"Mr Jones", u"Y", u"Y", u"N", int16_t{0}}));

    // A second contact of the same person elsewhere is not the main organisation.
    Contact second{.organisationRef = other_org, .individualRef = person, .DisplayName = u"T. Jones"};
    int32_t c2 = add(second);
    r = row(u"SELECT display_name, main_contact, main_organisation FROM contact WHERE contact_ref = " +
            automation::decimal(c2));
    // Main contact is judged per organisation and main organisation per person: this is Other's
    // first contact, but Tom already has Acme as his main organisation.
    EXPECT_EQ(r, (std::vector<Variant>{u"T. Jones", u"Y", null()}));

    // Asking for the main organisation moves it from the person's older contact to the new one.
    Contact third{.organisationRef = add_organisation(u"Third"), .individualRef = person, .MainOrganisation = u"Y"};
    int32_t c3 = add(third);
    // The older row is cleared to null, not to N.
    EXPECT_EQ(row(u"SELECT main_organisation FROM contact WHERE contact_ref = " + automation::decimal(c1))[0], null());
    EXPECT_EQ(row(u"SELECT main_organisation FROM contact WHERE contact_ref = " + automation::decimal(c3))[0],
              Variant(u"Y"));
}

TEST_F(PartyCreation, OnlyCurrentMainContactsCount) {
    // A main contact that has ended, or has not yet begun, leaves the organisation without a current one.
    for (const auto& [from, to] : {std::pair{u"", u"2001-01-31"}, std::pair{u"2999-01-01", u""}}) {
        // Each round makes its own organisation, so the main contact from the round before cannot
        // count.
        int32_t org = add_organisation(u"Acme");
        Person p{.Surname = u"Old"}, q{.Surname = u"New"};
        Contact old_main{
            .organisationRef = org, .individualRef = add(p), .ValidFrom = from, .ValidTo = to, .MainContact = u"Y"};
        add(old_main);
        // Asks for N, so the Y checked below can come from nowhere but the rule that an
        // organisation without a current main contact gets one.
        Contact next{.organisationRef = org, .individualRef = add(q), .MainContact = u"N"};
        add(next);
        EXPECT_EQ(next.MainContact, u"Y") << automation::to_utf8(std::u16string(from) + u"/" + to);
    }
}

TEST_F(PartyCreation, LowerCaseMainContactClearsTheOldOneButStoresNull) {
    int32_t org = add_organisation(u"Acme");
    Person p{.Surname = u"Smith"}, q{.Surname = u"Brown"};
    int32_t smith = add(p), brown = add(q);
    // Smith becomes main without asking, being the first contact, so there is a flag for the
    // second contact to clear.
    Contact first{.organisationRef = org, .individualRef = smith};
    int32_t c1 = add(first);
    Contact second{.organisationRef = org, .individualRef = brown, .MainContact = u"y"};
    int32_t c2 = add(second);
    EXPECT_EQ(row(u"SELECT main_contact FROM contact WHERE contact_ref = " + automation::decimal(c1))[0], null());
    // The flag is read in two ways: clearing the old main contact accepts either case, while
    // storing Y on the new row takes the capital alone. After "y" both rows therefore hold null.
    EXPECT_EQ(row(u"SELECT main_contact FROM contact WHERE contact_ref = " + automation::decimal(c2))[0], null());
}

TEST_F(PartyCreation, ValidFromGetDateIsTheServersTime) {
    int32_t org = add_organisation(u"Acme");
    Person p{.Surname = u"Smith"};
    // GETDATE() is recognised in capitals too and runs as a function; ValidTo is an ordinary date
    // text.
    Contact c{.organisationRef = org, .individualRef = add(p), .ValidFrom = u"GETDATE()", .ValidTo = u"2030-01-31"};
    int32_t key = add(c);
    auto r = row(u"SELECT valid_from, valid_to FROM contact WHERE contact_ref = " + automation::decimal(key));
    // Date serials count days, so the difference times 24 and 60 is in minutes. The limit of two
    // leaves room for a slow run but would still catch a clock in another time zone.
    double minutes_off = std::abs(automation::CDate(r[0]).serial - automation::Now().serial) * 24 * 60;
    EXPECT_LT(minutes_off, 2.0);
    EXPECT_EQ(automation::format_date(automation::CDate(r[1])), u"31/01/2030");
}

TEST_F(PartyCreation, FailingInsertReturnsZeroAndWritesNoMemberRow) {
    refuse_inserts("individual", "NEW.surname = 'Refused'");
    Person p{.Surname = u"Refused"};
    // A refused party insert is not thrown: the call returns 0 and stops before the member row,
    // which would otherwise have no party to point to.
    EXPECT_EQ(add(p), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM member"), 0);
    // LastSql still shows the statement that failed, which tells a caller where the work stopped.
    EXPECT_EQ(a.LastSql.rfind(u"INSERT INTO individual", 0), 0u);

    refuse_inserts("organisation");
    EXPECT_EQ(add_organisation(u"Acme"), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM member"), 0);
}

TEST_F(PartyCreation, RefusedContactTakesBackTheClearedMainRows) {
    int32_t org = add_organisation(u"Acme");
    Person p{.Surname = u"Smith"}, q{.Surname = u"Refused"};
    int32_t smith = add(p), refused = add(q);
    Contact first{.organisationRef = org, .individualRef = smith};
    int32_t c1 = add(first);
    // Set up after both people and the first contact exist, and limited to the second person, so
    // that the refusal hits just the insert under test. The temporary string lives until the call
    // ends, so its c_str() is valid throughout.
    refuse_inserts("contact", ("NEW.individual_ref = " + std::to_string(refused)).c_str());
    // Y makes the method clear Smith's flag before the insert is tried, which gives the refusal
    // something to undo.
    Contact second{.organisationRef = org, .individualRef = refused, .MainContact = u"Y"};
    EXPECT_EQ(add(second), 0);
    // The old main contact is still the main one: the clearing went with the refused insert.
    EXPECT_EQ(row(u"SELECT main_contact FROM contact WHERE contact_ref = " + automation::decimal(c1))[0],
              Variant(u"Y"));
    EXPECT_EQ(count(u"SELECT count(*) FROM contact"), 1);
}

TEST_F(PartyCreation, FailingMemberInsertRaisesAndLeavesTheParty) {
    refuse_inserts("member");
    Person p{.Surname = u"Smith"};
    // Unlike a refused party insert, a refused member insert is thrown. The individual row written
    // before it stays, so the two inserts are not undone together.
    EXPECT_THROW(add(p), automation::Error);
    EXPECT_EQ(count(u"SELECT count(*) FROM individual WHERE surname = 'Smith'"), 1);
    EXPECT_THROW(add_organisation(u"Acme"), automation::Error);
    EXPECT_EQ(count(u"SELECT count(*) FROM organisation"), 1);
}

TEST_F(PartyCreation, ThroughDispatchWithByReferenceArguments) {
    automation::Object o = automation::Factory::instance().create(u"tamberlo257.address");
    EXPECT_EQ(o->InterfaceName(), u"_address");
    // Three arguments out of AddIndividual's full list; the remaining ones are left to their
    // defaults.
    Variant args[] = {Variant(u"Mrs"), Variant(u"Jane Ann"), Variant(u"Doe")};
    Variant key = o->Invoke(u"AddIndividual", automation::CallKind::Method, args);
    EXPECT_GT(automation::CLng(key), 0);
    // The shortened forenames must come back through the argument array, as they do for a direct
    // call with a reference.
    EXPECT_EQ(args[1], Variant(u"Jane"));
    // Read from the same object as the call above, since LastSql belongs to the instance that ran
    // the statement.
    EXPECT_EQ(
        automation::CStr(o->Invoke(u"LastSql", automation::CallKind::PropertyGet, {})).rfind(u"INSERT INTO member", 0),
        0u);
    Variant word[] = {Variant(u"Mary Jo")};
    EXPECT_EQ(o->Invoke(u"GetFirstWord", automation::CallKind::Method, word), Variant(u"Mary"));
    // The variable itself is shortened as well as the result returned, so both are checked.
    EXPECT_EQ(word[0], Variant(u"Mary"));
}
