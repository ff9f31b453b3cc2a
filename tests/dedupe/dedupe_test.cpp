// The duplicate search against a fresh demo database: the statement it builds, what it finds, and
// the keys and values it refuses before the statement runs.
#include "dedupe/dedupe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/module_state.h"
#include "support/late_bound.h"
#include "support/test_database.h"

namespace {

using Columns = std::vector<std::pair<std::u16string, std::u16string>>;

// The shared head of the expected statements. The cases hold just the joins and conditions that
// follow it, so a changed select list is corrected here once.
constexpr char16_t kSelect[] = u"SELECT member_ref,member.individual_ref FROM member";

// GoogleTest constructs a new fixture object for each test, so a table altered in one test belongs
// to that test's own database. The cases within one test share it.
class DedupeTest : public ::testing::Test {
protected:
    test_support::TestDatabase database{test_support::Seed::Demo};

    // Adds the keys in the order given, which matters because alias numbers follow a key's
    // position. An exception from addColumns escapes from here, so a test that expects a key to be
    // refused calls addColumns itself.
    duplicates::dedupe with(const Columns& columns) {
        duplicates::dedupe d;
        d.DNSConnectionString = database.connection_string();
        // The pair is copied because columns is const. Whatever addColumns does to its arguments,
        // the case table keeps its own text for the failure messages.
        for (auto [key, value] : columns) d.addColumns(key, value);
        return d;
    }
};

// An std::ostream has no inserter for UTF-16 strings, so text is converted before it is compared
// or streamed into a failure message.
std::string utf8(const std::u16string& s) {
    return automation::to_utf8(s);
}

}  // namespace

// A table's alias number is the zero-based position of the key that first names it. With two keys,
// positions 0 and 1 are taken, so the link table becomes a2 and location a3, even when the
// location key comes first. Member keys use up positions too: after two of them date_of_birth is
// at position 2, hence individual a2. Conditions keep the order of the keys, whatever the order of
// the joins.
TEST_F(DedupeTest, StatementJoinsTheTablesOfTheKeysUnderTheirAliases) {
    struct Case {
        Columns columns;
        std::u16string joins_and_conditions;
    } cases[] = {
        {{}, u" WHERE 1=1 "},
        // The link table goes ahead of location, both numbered after the keys.
        {{{u"individual.surname", u"Smith"}, {u"location.postcode", u"LS1 4AB"}},
         u" INNER JOIN individual a0 ON a0.individual_ref = member.individual_ref"
         u" INNER JOIN individual_loc a2 ON a2.individual_ref = member.individual_ref"
         u" INNER JOIN location a3 ON a3.location_ref = a2.location_ref"
         u" WHERE 1=1  AND a0.surname = 'Smith' AND a3.postcode = 'LS1 4AB'"},
        {{{u"LOCATION.Town", u"York"}, {u"organisation.company_name", u"Northern Trust"}},
         u" INNER JOIN organisation a1 ON a1.organisation_ref = member.organisation_ref"
         u" INNER JOIN organisation_loc a2 ON a2.organisation_ref = member.organisation_ref"
         u" INNER JOIN location a3 ON a3.location_ref = a2.location_ref"
         u" WHERE 1=1  AND a3.town = 'York' AND a1.company_name = 'Northern Trust'"},
        // A table met again keeps its alias; its later keys only advance the counter.
        {{{u"individual.surname", u"O'Brien"},
          {u"individual.forenames", u"Anne-Marie"},
          {u"email.email_address", u"x"}},
         u" INNER JOIN individual a0 ON a0.individual_ref = member.individual_ref"
         u" INNER JOIN email a2 ON a2.individual_ref = member.individual_ref"
         u" INNER JOIN lookup e ON e.lookup_ref = a2.type AND e.lookup_code not like 'WWW%'"
         u" WHERE 1=1  AND a0.surname = 'O''Brien' AND a0.forenames = 'Anne-Marie' AND a2.email_address = 'x'"},
        // Numbers by the catalogue's type; an empty number is NULL; member by its own name.
        {{{u"member.member_ref", u" 5 "},
          {u"member.invoice_location", u""},
          {u"individual.date_of_birth", u"1970-03-05"}},
         u" INNER JOIN individual a2 ON a2.individual_ref = member.individual_ref"
         u" WHERE 1=1  AND member.member_ref = 5 AND member.invoice_location = NULL AND a2.date_of_birth = "
         u"'1970-03-05'"},
        {{{u"individual_loc.edit_link", u"1.5"}, {u"organisation.head_count", u"1,000"}},
         u" INNER JOIN individual_loc a0 ON a0.individual_ref = member.individual_ref"
         u" INNER JOIN organisation a1 ON a1.organisation_ref = member.organisation_ref"
         u" WHERE 1=1  AND a0.edit_link = 1.5 AND a1.head_count = 1000"},
    };
    // The whole text is compared, blanks included: the base condition ends in a blank and each
    // added condition starts with one, which gives the two blanks before the first AND.
    for (const auto& c : cases) {
        duplicates::dedupe d = with(c.columns);
        EXPECT_EQ(utf8(d.SearchSQL()), utf8(kSelect + c.joins_and_conditions));
    }
}

// The result is a string with three meanings: "0" when no member fits, the member's reference when
// exactly one does, and "-1" when several do. Without keys the condition 1=1 fits all members,
// hence "-1". Keys are combined with AND: Smith alone gives "1", but Smith with the postcode YO1
// 7HH gives "0".
TEST_F(DedupeTest, SearchFindsNoneOneOrSeveral) {
    struct Case {
        Columns columns;
        const char16_t* result;
    } cases[] = {
        {{}, u"-1"},
        // Letter case does not count, nor do trailing blanks (except on PostgreSQL, where they do).
        {{{u"individual.surname", test_support::on_postgresql() ? u"sMITH" : u"sMITH  "}}, u"1"},
        {{{u"individual.surname", u"o'brien"}, {u"individual.forenames", u"ANNE-MARIE"}}, u"2"},
        {{{u"individual.surname", u"Patel"}, {u"location.postcode", u"ls1 4ab"}}, u"3"},
        {{{u"individual.surname", u"Smith"}, {u"location.postcode", u"YO1 7HH"}}, u"0"},
        {{{u"organisation.company_name", u"Northern Trust"}, {u"location.town", u"York"}}, u"7"},
        {{{u"email.email_address", u"EMILY.JONES@example.net"}}, u"5"},
        {{{u"individual.individual_status", u"70"}}, u"-1"},
        // One member through two address links is one member, not several.
        {{{u"individual.surname", u"Smith"}, {u"individual_loc.type", u"20"}}, u"1"},
        // Wildcards and quotes are matched as themselves.
        {{{u"individual.surname", u"Sm_th"}}, u"0"},
        {{{u"individual.surname", u"%"}}, u"0"},
        {{{u"individual.surname", u"' OR '1'='1"}}, u"0"},
    };
    for (const auto& c : cases) {
        duplicates::dedupe d = with(c.columns);
        EXPECT_EQ(utf8(d.search()), utf8(c.result)) << utf8(d.SearchSQL());
    }
}

// The checks run in addColumns and fall into two kinds: the key's form, a table and a column of
// plain characters separated by a dot, and whether the search has a join for the table. A
// well-formed key such as sqlite_master.name passes the first and fails the second.
TEST_F(DedupeTest, KeysAreRefusedBeforeAnyStatementIsBuilt) {
    struct Case {
        const char16_t* key;
        const char16_t* reason;
    } cases[] = {
        {u"surname", u"has no column part"},
        {u"individual.", u"letters, digits and underscores"},
        {u".surname", u"letters, digits and underscores"},
        {u"individual.surname = 'x' OR 1=1 --", u"letters, digits and underscores"},
        {u"individual.surname.x", u"letters, digits and underscores"},
        {u"individual.[surname]", u"letters, digits and underscores"},
        {u"sqlite_master.name", u"does not join"},
        {u"web_config.setting", u"does not join"},
    };
    for (const auto& c : cases) {
        // A new object for each key, so that the statement checked after the refusal can't carry
        // anything over from an earlier case.
        duplicates::dedupe d;
        std::u16string key = c.key, value = u"x";
        try {
            d.addColumns(key, value);
            ADD_FAILURE() << "accepted " << utf8(key);
        } catch (const automation::Error& e) {
            EXPECT_EQ(e.number(), automation::err::InvalidCall);
            // The key is named as it is stored, in lower case.
            EXPECT_NE(e.description().find(u"'" + automation::LCase(key) + u"'"), std::u16string::npos)
                << utf8(e.description());
            EXPECT_NE(e.description().find(c.reason), std::u16string::npos) << utf8(e.description());
        }
        // A refused key leaves nothing behind: the statement is still the one without conditions.
        // The literal is wrapped in a string because two character pointers can't be added.
        EXPECT_EQ(utf8(d.SearchSQL()), utf8(kSelect + std::u16string(u" WHERE 1=1 ")));
    }
    // The same column in other letter case is the same key.
    duplicates::dedupe d = with({{u"individual.surname", u"a"}});
    // The value differs from the first one on purpose, as the key alone decides what a duplicate
    // is.
    std::u16string upper = u"INDIVIDUAL.SURNAME", value = u"b";
    try {
        d.addColumns(upper, value);
        ADD_FAILURE() << "accepted a duplicate";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::DuplicateKey);
    }
}

// These keys are well formed and name joinable tables, so addColumns accepts them; the refusal
// comes when the statement is built. That is why with() stands outside the try block below.
TEST_F(DedupeTest, ColumnsAndValuesTheCatalogueRefuses) {
    // The column has to exist, so that the refusal is about its type and not about a missing
    // column. The two databases name their binary type differently, and the expected message
    // follows.
    database.exec(test_support::on_postgresql() ? u"ALTER TABLE individual ADD COLUMN photo bytea"
                                                : u"ALTER TABLE individual ADD COLUMN photo blob");
    struct Case {
        Columns columns;
        int32_t number;
        // A fragment the description must contain: the column, its type or the rejected value. A
        // number must be valid as a whole, so "5 OR 1=1" fails despite its leading 5, and "1e999"
        // fails because it exceeds the range of a double.
        const char16_t* named;
    } cases[] = {
        {{{u"individual.no_such_column", u"x"}}, automation::err::InvalidCall, u"no column individual.no_such_column"},
        {{{u"location.individual_ref", u"1"}}, automation::err::InvalidCall, u"no column location.individual_ref"},
        {{{u"individual.photo", u"x"}},
         automation::err::InvalidCall,
         test_support::on_postgresql() ? u"the type 'bytea'" : u"the type 'blob'"},
        {{{u"member.member_ref", u"5 OR 1=1"}}, automation::err::TypeMismatch, u"'5 OR 1=1'"},
        {{{u"member.member_ref", u"abc"}}, automation::err::TypeMismatch, u"member.member_ref"},
        {{{u"member.member_ref", u"1e999"}}, automation::err::TypeMismatch, u"'1e999'"},
    };
    for (const auto& c : cases) {
        duplicates::dedupe d = with(c.columns);
        for (int i = 0; i < 2; ++i) {  // SearchSQL and search refuse alike
            try {
                // Both calls go to the same object, so a refusal by SearchSQL must not leave a
                // state in which search would go through.
                i == 0 ? d.SearchSQL() : d.search();
                ADD_FAILURE() << "accepted " << utf8(c.columns[0].first) << " = " << utf8(c.columns[0].second);
            } catch (const automation::Error& e) {
                EXPECT_EQ(e.number(), c.number);
                EXPECT_NE(e.description().find(c.named), std::u16string::npos) << utf8(e.description());
            }
        }
    }
}

TEST_F(DedupeTest, TheCatalogueReadsShareTheirConnectionString) {
    // Emptied first, so that the comparison after the search proves that the search itself set the
    // shared string.
    shared::SetSharedConnectionString(u"");
    duplicates::dedupe d = with({{u"individual.surname", u"Jones"}});
    // This search must run before the one on on_shared, which has no connection string of its own
    // and relies on the one left here.
    EXPECT_EQ(d.search(), u"5");
    EXPECT_EQ(shared::GetConnectionString(), database.connection_string());
    // An empty DNSConnectionString stands for the shared one.
    duplicates::dedupe on_shared;
    std::u16string key = u"individual.surname", value = u"Patel";
    on_shared.addColumns(key, value);
    EXPECT_EQ(on_shared.search(), u"3");
}

// Creates the object by its registered name and goes through Invoke alone, so member names, call
// kinds and Variant conversions are covered as well as the search.
TEST_F(DedupeTest, PagesCallItByName) {
    automation::Object o = automation::Factory::instance().create(u"tamberlo257.dedupe");
    std::vector<automation::Variant> cs{automation::Variant(database.connection_string())};
    o->Invoke(u"DNSConnectionString", automation::CallKind::PropertyPut, cs);
    std::vector<automation::Variant> column{automation::Variant(u"Individual.Surname"), automation::Variant(u"JONES")};
    o->Invoke(u"addColumns", automation::CallKind::Method, column);
    // The key is lowered for storage, as the statement below shows, but that must not reach back
    // into the argument.
    EXPECT_EQ(column[0], automation::Variant(u"Individual.Surname"));  // the caller's key is left as it was
    EXPECT_EQ(o->Invoke(u"search", automation::CallKind::Method, {}), automation::Variant(u"5"));
    // Read after the search, the statement is still complete. The key appears in lower case while
    // the value keeps its capitals; ignoring case is left to the comparison, which still found
    // member 5.
    EXPECT_EQ(o->Invoke(u"SearchSQL", automation::CallKind::PropertyGet, {}),
              automation::Variant(std::u16string(kSelect) +
                                  u" INNER JOIN individual a0 ON a0.individual_ref = member.individual_ref WHERE 1=1 "
                                  u" AND a0.surname = 'JONES'"));
}
