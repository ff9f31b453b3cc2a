// New locations and links: the statements, the main-address, first-address-is-main and invoice
// rules, the by-reference write-backs, and refused inserts leaving nothing behind.
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "location_fixture.h"
#include "shared/module_state.h"

using namespace location_test;

// Runs the insert and link methods against the test database and reads back rows, LastSql and
// by-reference arguments. An insert method stores a location and the owner's link to it, and for
// individuals and organisations applies the invoice rule to member; a link method adds only the
// link, for a location that already exists. LastSql holds the link statement after a success and
// the location statement when that insert is refused. An owner's first link becomes main, so the
// order in which a test creates addresses decides what it can expect.
TEST_F(LocationTest, InsertWritesTheLocationAndLinkAsStated) {
    Fields f;
    f.Display = u"  O'Neill's  ";
    f.Differentiator = u" Flat ";
    f.Address1 = u" 1 High St ";
    f.Town = u"Leeds";
    f.County = u"west yorks";
    f.Postcode = u"  ls1 4ab ";
    f.Country = u"Elsewhere";
    f.CountryRef = 12;
    f.AddressType = 20;
    f.Region2 = 3;
    f.EditLink = 7;
    f.Comments = u" kept as given ";
    int32_t location = insert_individual(1, f);
    ASSERT_GT(location, 0);
    // Text is trimmed, an empty field becomes null, and the postcode is put in capitals but the
    // county is not. Key 12 decides the country, so the posted Elsewhere is lost.
    EXPECT_EQ(row(u"SELECT display_name, address1, address2, town, county, postcode, country, country_ref, region1, "
                  u"region2 FROM location WHERE location_ref = " +
                  num(location)),
              (std::vector<Variant>{Variant(u"O'Neill's"), Variant(u"1 High St"), Variant::null(), Variant(u"Leeds"),
                                    Variant(u"west yorks"), Variant(u"LS1 4AB"), Variant(u"United Kingdom"),
                                    Variant(int32_t{12}), Variant::null(), Variant(int16_t{3})}));
    // The link insert is LastSql; the first address of an owner is main whatever was asked.
    EXPECT_EQ(a.LastSql,
              u"INSERT INTO individual_loc (individual_ref, differentiator, type, location_ref, valid_from, "
              u"main_location, edit_link, comments) VALUES (1, 'Flat', 20, " +
                  num(location) + u", getdate(), 'Y', 1, ' kept as given ')");
    // Write-backs: the display name stays as given, the country is the lookup text, Main the
    // literal written, the edit flag normalised, the invoice rule applied (no invoice location yet).
    EXPECT_EQ(f.Country, u"United Kingdom");
    // The returned value includes the quotes of the SQL literal, three characters in all, so a
    // caller that passes the variable on passes those too.
    EXPECT_EQ(f.Main, u"'Y'");
    EXPECT_EQ(f.EditLink, 1);
    EXPECT_TRUE(f.IsInvoiceAddress);
    EXPECT_EQ(row(u"SELECT invoice_location, receipt_location FROM member WHERE individual_ref = 1"),
              (std::vector<Variant>{Variant(location), Variant(location)}));
}

TEST_F(LocationTest, TheLocationInsertReadsAsStated) {
    // A refused location insert leaves its statement in LastSql.
    refuse("INSERT", "location");
    struct Case {
        int16_t region2;
        const char16_t* ending;
    };
    // A region key that is not positive counts as none: 3 is written as 3, but 0 and -2 as null.
    for (const Case& c : {Case{3, u"12, null, 3)"}, Case{0, u"12, null, null)"}, Case{-2, u"12, null, null)"}}) {
        Fields f;
        f.Display = u"  O'Neill's  ";
        f.Address1 = u" 1 High St ";
        f.Address2 = u"   ";  // blanks are not empty: written as ''
        f.Town = u"Leeds";
        f.Postcode = u"  ls1 4ab ";
        f.Country = u"Elsewhere";
        f.CountryRef = 12;
        f.Region2 = c.region2;
        EXPECT_EQ(insert_individual(1, f), 0);
        EXPECT_EQ(a.LastSql,
                  std::u16string(u"INSERT INTO LOCATION (display_name, address1, address2, address3, town, county, "
                                 u"postcode, country, country_ref, region1, region2) VALUES ('O''Neill''s', "
                                 u"'1 High St', '', null, 'Leeds', null, 'LS1 4AB', 'United Kingdom', ") +
                      c.ending);
    }
}

TEST_F(LocationTest, EmptyArgumentsWriteNullsAndTheBuiltDisplayName) {
    Fields f;
    int32_t location = insert_contact(1, f);
    // With no address parts there is nothing to build a name from, so display_name is null too.
    // The link differs: an empty differentiator is stored as an empty text, an empty comment as
    // null.
    EXPECT_EQ(row(u"SELECT display_name, address1, postcode, country, country_ref, region2 FROM location"),
              (std::vector<Variant>(6, Variant::null())));
    EXPECT_EQ(row(u"SELECT differentiator, comments FROM contact_loc WHERE location_ref = " + num(location)),
              (std::vector<Variant>{Variant(u""), Variant::null()}));
    EXPECT_EQ(a.LastSql.rfind(u"INSERT INTO contact_loc (contact_ref,differentiator, type,", 0), 0u);

    Fields g;
    g.Address1 = u"  2 Low Rd ";
    g.County = u"kent";
    g.Country = u"Kept";
    insert_organisation(1, g);
    EXPECT_EQ(g.Display, u"2 Low Rd, KENT");
    EXPECT_EQ(g.Country, u"Kept");  // no country key: the text stays, country_ref null
    EXPECT_EQ(row(u"SELECT country, country_ref FROM location WHERE display_name = '2 Low Rd, KENT'"),
              (std::vector<Variant>{Variant(u"Kept"), Variant::null()}));
    // A contact address never touches member.
    EXPECT_EQ(count(u"SELECT count(*) FROM member WHERE invoice_location IS NOT NULL AND individual_ref IS NULL"), 1);
}

TEST_F(LocationTest, MainAddressRule) {
    struct Case {
        const char16_t* main;
        bool new_is_main;
    };
    // Only a capital Y asks for a main address; y, N and an empty text leave the first one main.
    for (const Case& c : {Case{u"Y", true}, Case{u"y", false}, Case{u"", false}, Case{u"N", false}}) {
        SCOPED_TRACE(automation::to_utf8(c.main));
        database.exec(u"DELETE FROM individual_loc");
        int32_t first = home_of(1, u"first");
        int32_t second = home_of(1, u"second", c.main);
        // Moving the flag clears it on the previous link, so the owner has exactly one main link
        // whichever way the case goes.
        EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y'"), 1);
        EXPECT_EQ(count(u"SELECT location_ref FROM individual_loc WHERE main_location = 'Y'"),
                  c.new_is_main ? second : first);
    }
    // An owner whose only main link has ended still has a main address: a new one is main only when asked.
    database.exec(u"DELETE FROM individual_loc");
    home_of(2);
    // Ended links keep their Y and still count for the first-address rule, which does not look at
    // valid_to. The third address is therefore not main, and this owner is left without a current
    // main address.
    database.exec(u"UPDATE individual_loc SET valid_to = '2020-01-01'");
    int32_t third = home_of(2, u"third");
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y' AND location_ref = " + num(third)),
              0);
}

TEST_F(LocationTest, InvoiceRuleKeepsAnExistingInvoiceLocationUnlessAsked) {
    home_of(2);
    // Member 2 starts with 99 and 98, so the ordinary address above changes neither; a request
    // replaces both with the new location.
    EXPECT_EQ(row(u"SELECT invoice_location, receipt_location FROM member WHERE individual_ref = 2"),
              (std::vector<Variant>{Variant(int32_t{99}), Variant(int32_t{98})}));
    Fields f;
    f.IsInvoiceAddress = true;
    int32_t location = insert_individual(2, f);
    EXPECT_EQ(row(u"SELECT invoice_location, receipt_location FROM member WHERE individual_ref = 2"),
              (std::vector<Variant>{Variant(location), Variant(location)}));
}

TEST_F(LocationTest, LinkAddsAnOwnerToAnExistingLocation) {
    int32_t location = home_of(2);
    std::u16string main;
    bool invoice = false;
    int32_t link = a.CreateOrganisationLinkAddress(1, location, 21, main, 7, invoice, u" Depot ", u"");
    ASSERT_GT(link, 0);
    // Unlike the inserts, which trim the text and turn a 7 into 1, a link method writes ' Depot '
    // and 7 as given, and leaves the comments column out when there is no comment.
    EXPECT_EQ(a.LastSql,
              u"INSERT INTO organisation_loc (organisation_ref, type, location_ref, valid_from, main_location, "
              u"differentiator, edit_link) VALUES (1, 21, " +
                  num(location) + u", getdate(), 'Y', ' Depot ', 7)");
    EXPECT_EQ(main, u"'Y'");
    // The organisation had no invoice location: a link sets the invoice location only.
    EXPECT_TRUE(invoice);
    EXPECT_EQ(row(u"SELECT invoice_location, receipt_location FROM member WHERE organisation_ref = 1"),
              (std::vector<Variant>{Variant(location), Variant::null()}));
    std::u16string not_main = u"N";
    // N is overruled because this is the contact's first address. Joining the two columns gives
    // Y0, so one comparison covers the main flag and the edit flag.
    int32_t contact_link = a.CreateContactLinkAddress(1, location, 0, not_main, 0, u"", u"");
    EXPECT_EQ(row(u"SELECT main_location || edit_link FROM contact_loc WHERE cont_loc_ref = " + num(contact_link)),
              std::vector<Variant>{Variant(u"Y0")});
    // No link to a location that does not exist.
    std::u16string m;
    EXPECT_THROW(a.CreateIndividualLinkAddress(1, 0, 0, m, 0, invoice, u"", u""), automation::Error);
}

TEST_F(LocationTest, IdentitiesAreTheComponentsOwnRowsUnderAuditTriggers) {
    // Both branches fill audit with seven rows, so the trigger's next row gets key 8. A method
    // that took the latest identity of the connection would return that audit key instead of its
    // own row's.
    if (test_support::on_postgresql())
        native(
            "CREATE TABLE audit (audit_ref integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, what text);"
            "INSERT INTO audit (what) VALUES ('a'), ('b'), ('c'), ('d'), ('e'), ('f'), ('g');"
            "CREATE FUNCTION audit_row() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN INSERT INTO audit (what) VALUES (TG_TABLE_NAME); RETURN NEW; END$$;"
            "CREATE TRIGGER audit_location AFTER INSERT ON location FOR EACH ROW EXECUTE FUNCTION audit_row();"
            "CREATE TRIGGER audit_link AFTER INSERT ON organisation_loc FOR EACH ROW EXECUTE FUNCTION audit_row();");
    else
        native(
            "CREATE TABLE audit (audit_ref INTEGER PRIMARY KEY AUTOINCREMENT, what TEXT);"
            "INSERT INTO audit (what) VALUES ('a'), ('b'), ('c'), ('d'), ('e'), ('f'), ('g');"
            "CREATE TRIGGER audit_location AFTER INSERT ON location BEGIN INSERT INTO audit (what) VALUES ('l'); END;"
            "CREATE TRIGGER audit_link AFTER INSERT ON organisation_loc BEGIN INSERT INTO audit (what) VALUES ('o'); "
            "END;");
    int32_t location = home_of(1);
    EXPECT_EQ(location, count(u"SELECT max(location_ref) FROM location"));
    std::u16string main;
    bool invoice = false;
    int32_t link = a.CreateOrganisationLinkAddress(1, location, 0, main, 0, invoice, u"", u"");
    EXPECT_EQ(link, count(u"SELECT max(org_loc_ref) FROM organisation_loc"));
}

TEST_F(LocationTest, PagesCallTheMethodsPositionallyWithWriteBacks) {
    automation::Object o = automation::Factory::instance().create(u"tamberlo257.address");
    // The array serves for input and output: the call overwrites elements in place. The list stops
    // after the main flag, so a caller may leave out the parameters that follow.
    Variant args[] = {Variant(int32_t{1}), Variant(u""),        Variant(u""),         Variant(u"3 Elm Rd"),
                      Variant(u""),        Variant(u""),        Variant(u"York"),     Variant(u""),
                      Variant(u""),        Variant(u"x"),       Variant(int32_t{13}), Variant(int32_t{0}),
                      Variant(int32_t{0}), Variant(int16_t{0}), Variant(u"")};
    Variant location = o->Invoke(u"InsertIndividualAddress", automation::CallKind::Method, args);
    EXPECT_GT(automation::CLng(location), 0);
    EXPECT_EQ(args[1], Variant(u"3 Elm Rd, York"));
    EXPECT_EQ(args[9], Variant(u"France"));
    EXPECT_EQ(args[14], Variant(u"'Y'"));
    // The method returns nothing, which arrives as an empty Variant; key 0 is accepted without an
    // error.
    Variant none[] = {Variant(int32_t{0})};
    EXPECT_TRUE(o->Invoke(u"InvalidateLocation", automation::CallKind::Method, none).is_empty());
    // AmmendLocation fills the caller's link key of a new address.
    Variant amend[] = {Variant(u"individual"), Variant(int32_t{2}), Variant(int32_t{0}),
                       Variant(u""),           Variant(u""),        Variant(u"4 Oak Rd")};
    Variant link = o->Invoke(u"AmmendLocation", automation::CallKind::Method, amend);
    EXPECT_GT(automation::CLng(link), 0);
    EXPECT_EQ(amend[2], link);
    Variant owner[] = {location, link, Variant(u"I")};
    EXPECT_EQ(o->Invoke(u"ChangeLocationOwner", automation::CallKind::Method, owner), Variant(true));
}
