// Rewriting addresses, choosing the editing owner of a shared location and ending links.
#include "location_fixture.h"
#include "shared/module_state.h"

using namespace location_test;

namespace {

// Arguments of the three update methods, defaulted so that a test names what it sets. Compared
// with Fields it has ValidFrom and ValidTo but no EditLink. The calls take it by reference and can
// write into it: a Main of Y comes back as 'Y' with its quotes, so a test that reuses an Update
// must set Main again.
struct Update {
    std::u16string Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country;
    int32_t CountryRef = 0, AddressType = 0, Region1 = 0;
    int16_t Region2 = 0;
    std::u16string Main, ValidFrom, ValidTo;
    bool IsInvoiceAddress = false;
    std::u16string Comments;
};

}  // namespace

class LocationUpdate : public LocationTest {
protected:
    // A link of 0 updates the location row alone; a real link key also rewrites that link and,
    // when asked, the main flag and the member's invoice location.
    int32_t update_individual(int32_t location, int32_t link, Update& u) {
        return a.UpdateIndividualAddress(location, link, u.Display, u.Differentiator, u.Address1, u.Address2,
                                         u.Address3, u.Town, u.County, u.Postcode, u.Country, u.CountryRef,
                                         u.AddressType, u.Region1, u.Region2, u.Main, u.ValidFrom, u.ValidTo,
                                         u.IsInvoiceAddress, u.Comments, u"");
    }
    int32_t update_organisation(int32_t location, int32_t link, Update& u) {
        return a.UpdateOrganisationAddress(location, link, u.Display, u.Differentiator, u.Address1, u.Address2,
                                           u.Address3, u.Town, u.County, u.Postcode, u.Country, u.CountryRef,
                                           u.AddressType, u.Region1, u.Region2, u.Main, u.ValidFrom, u.ValidTo,
                                           u.IsInvoiceAddress, u.Comments, u"");
    }
    // Takes no location, because the method looks it up through the link and returns it.
    // IsInvoiceAddress is not passed on, so setting it has no effect for a contact.
    int32_t update_contact(int32_t link, Update& u) {
        return a.UpdateContactAddress(link, u.Display, u.Differentiator, u.Address1, u.Address2, u.Address3, u.Town,
                                      u.County, u.Postcode, u.Country, u.CountryRef, u.AddressType, u.Region1,
                                      u.Region2, u.Main, u.ValidFrom, u.ValidTo, u.Comments, u"");
    }
};

TEST_F(LocationUpdate, LocationOnlySetsEveryOtherColumnToNull) {
    // Individual 2 is used because its member row already holds invoice location 99, so a stray
    // write there would show in the dump.
    Fields f;
    f.Address1 = u"1 High St";
    f.Town = u"Leeds";
    f.CountryRef = 12;
    f.Region1 = 4;
    f.IsInvoiceAddress = false;
    int32_t location = insert_individual(2, f);
    // dump() writes the location table first, so the text from this heading on holds the three
    // link tables and member, and leaves out the table the update is meant to change.
    const std::string links = dump().substr(dump().find("individual_loc:"));
    Update u;
    // With Display empty, the trimmed first line also serves as display name: "  9 New St " gives
    // '9 New St' in both columns.
    u.Address1 = u"  9 New St ";
    u.Main = u"Y";
    u.IsInvoiceAddress = true;
    EXPECT_EQ(update_individual(location, 0, u), location);
    // The update replaces the address and does not merge it: town Leeds, country 12 and region 4
    // from the insert become null because u leaves them unset. The line break at the end stays
    // although no link statement follows it.
    EXPECT_EQ(a.LastSql,
              u"UPDATE location SET display_name = '9 New St', address1 = '9 New St', address2 = null, "
              u"address3 = null, town = null, county = null, postcode = null, country = null, "
              u"country_ref = null, region1 = null, region2 = null WHERE location_ref = " +
                  num(location) + u"\r\n");
    EXPECT_EQ(row(u"SELECT display_name, town, country_ref, region1 FROM location"),
              (std::vector<Variant>{Variant(u"9 New St"), Variant::null(), Variant::null(), Variant::null()}));
    // No link named: no link, main flag or member row is touched.
    EXPECT_EQ(dump().substr(dump().find("individual_loc:")), links);
    EXPECT_EQ(u.Main, u"'Y'");
}

TEST_F(LocationUpdate, LinkedUpdateWritesTheBatchAndMakesThisLinkMain) {
    // Two addresses for one person, so that moving the main flag has another link of the same
    // owner to act on.
    int32_t first = home_of(1, u"first");
    int32_t second = home_of(1, u"second");
    int32_t link = link_of(u"individual_loc", u"ind_loc_ref", second);
    Update u;
    u.Address1 = u"second";
    // Postcodes are trimmed and upper-cased, so this is written as 'AB1 2CD'.
    u.Postcode = u" ab1 2cd";
    u.Differentiator = u" Rear ";
    u.Main = u"Y";
    u.AddressType = 21;
    u.ValidFrom = u"2024-01-02 03:04:05";
    // GetDate() must reach the SQL without quotes to run as a function, while the ValidFrom text
    // above is quoted as a literal.
    u.ValidTo = u"GetDate()";
    u.Comments = u" note ";
    u.IsInvoiceAddress = true;
    update_individual(second, link, u);
    // The order of the two link statements matters: the first clears main_location on all of
    // individual 1's links, this one included, and the second then sets it here. The other way
    // round, no link would be left as main.
    EXPECT_EQ(a.LastSql,
              u"UPDATE location SET display_name = 'second', address1 = 'second', address2 = null, address3 = null, "
              u"town = null, county = null, postcode = 'AB1 2CD', country = null, country_ref = null, region1 = null, "
              u"region2 = null WHERE location_ref = " +
                  num(second) +
                  u"\r\nUPDATE individual_loc SET main_location = NULL WHERE individual_ref = 1\r\n"
                  u"UPDATE individual_loc SET type = 21, differentiator = 'Rear', main_location = 'Y', "
                  u"valid_from = '2024-01-02 03:04:05', valid_to = GetDate(), comments = 'note' WHERE ind_loc_ref = " +
                  num(link));
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y' AND location_ref = " + num(second)),
              1);
    // Together with the count above, this shows that the one main link is the second address and
    // that the first is not main.
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y'"), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NOT NULL AND valid_from = "
                    u"'2024-01-02 03:04:05.000'"),
              1);
    // The individual's batch in LastSql has no member statement, yet the member row must still
    // receive the invoice location.
    EXPECT_EQ(count(u"SELECT invoice_location FROM member WHERE individual_ref = 1"), second);
    (void)first;
    // An empty ValidTo leaves the column as it is; not-main is null for individuals.
    u.ValidTo.clear();
    // Set afresh because the earlier call can have left its quoted form in Main.
    u.Main = u"";
    update_individual(second, link, u);
    // The CASE turns valid_to into 1 or 0, since the time GetDate() stored cannot be known in
    // advance. The 1 shows that the end date from the first update survived.
    EXPECT_EQ(row(u"SELECT main_location, CASE WHEN valid_to IS NOT NULL THEN 1 ELSE 0 END FROM individual_loc "
                  u"WHERE ind_loc_ref = " +
                  num(link)),
              (std::vector<Variant>{Variant::null(), Variant(int32_t{1})}));
}

TEST_F(LocationUpdate, OrganisationWritesNotMainAsNAndIncludesTheInvoiceStatement) {
    Fields f;
    f.Address1 = u"Works";
    int32_t location = insert_organisation(1, f);
    int32_t link = link_of(u"organisation_loc", u"org_loc_ref", location);
    // Main stays empty, which an organisation link stores as 'N'.
    Update u;
    u.Address1 = u"Works";
    u.IsInvoiceAddress = true;
    update_organisation(location, link, u);
    EXPECT_EQ(count(u"SELECT count(*) FROM organisation_loc WHERE main_location = 'N'"), 1);
    const std::u16string tail =
        u"\r\nUPDATE member SET invoice_location = " + num(location) + u" WHERE organisation_ref = 1";
    // Compares just the end of the batch. Should LastSql be shorter than the tail, the subtraction
    // wraps round and substr throws, so the test still fails.
    EXPECT_EQ(a.LastSql.substr(a.LastSql.size() - tail.size()), tail);
}

TEST_F(LocationUpdate, ContactUpdateFindsItsLocationThroughTheLink) {
    Fields f;
    f.Address1 = u"Desk";
    int32_t location = insert_contact(1, f);
    int32_t link = link_of(u"contact_loc", u"cont_loc_ref", location);
    // With sys_debug on, a failing update is trapped, returns 0 and leaves its text in LastError;
    // with it off, the same failure is thrown. The flag lives in the shared module state and not
    // in the address object, so the test switches it back itself.
    shared::module_state().sys_debug = true;
    Update u;
    u.Address1 = u"Desk 2";
    EXPECT_EQ(update_contact(link, u), location);
    EXPECT_EQ(a.LastError, u"0: ");  // the diagnostic of a run without failure
    EXPECT_EQ(row(u"SELECT address1, main_location FROM location JOIN contact_loc USING (location_ref)"),
              (std::vector<Variant>{Variant(u"Desk 2"), Variant::null()}));
    // A link that does not exist: trapped as "number: description", 0, nothing written.
    const std::string before = dump();
    EXPECT_EQ(update_contact(link + 50, u), 0);
    // rfind with position 0 is a starts-with test: error number 5 is fixed, the description after
    // it is left open.
    EXPECT_EQ(a.LastError.rfind(u"5: ", 0), 0u) << automation::to_utf8(a.LastError);
    EXPECT_EQ(dump(), before);
    shared::module_state().sys_debug = false;
    EXPECT_THROW(update_contact(link + 50, u), automation::Error);
}

TEST_F(LocationUpdate, ChangeLocationOwnerLeavesExactlyTheChosenLinkEditing) {
    // One location shared by an individual, an organisation and a contact, so that each kind of
    // link can take over the editing from another.
    int32_t location = home_of(1);
    int32_t ind_link = link_of(u"individual_loc", u"ind_loc_ref", location);
    std::u16string main;
    bool invoice = false;
    int32_t org_link = a.CreateOrganisationLinkAddress(1, location, 0, main, 1, invoice, u"", u"");
    int32_t cont_link = a.CreateContactLinkAddress(1, location, 0, main, 1, u"", u"");
    // Reads the three flags afresh at each call, in the order individual, organisation, contact
    // that the expected lists use.
    auto editing = [&] {
        return std::vector<int32_t>{
            count(u"SELECT edit_link FROM individual_loc WHERE ind_loc_ref = " + num(ind_link)),
            count(u"SELECT edit_link FROM organisation_loc WHERE org_loc_ref = " + num(org_link)),
            count(u"SELECT edit_link FROM contact_loc WHERE cont_loc_ref = " + num(cont_link))};
    };
    struct Case {
        const char16_t* type;
        int32_t link;
        bool changed;
        std::vector<int32_t> after;
    };
    // The cases run in order on the same rows, so each starts from what the one before left. The
    // two refused cases therefore expect {0, 0, 1}, the state after the Contact case.
    const Case cases[] = {
        {u"organisation", org_link, true, {0, 1, 0}},
        {u"iNDIVIDUAL", ind_link, true, {1, 0, 0}},  // first letter only, any case
        {u"Contact", cont_link, true, {0, 0, 1}},
        {u"X", ind_link, false, {0, 0, 1}},       // no such kind: nothing changes
        {u"I", ind_link + 40, false, {0, 0, 1}},  // no such link: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(automation::to_utf8(c.type));
        EXPECT_EQ(a.ChangeLocationOwner(location, c.link, c.type), c.changed);
        EXPECT_EQ(editing(), c.after);
        // A refused change also empties LastSql, so the statement of an earlier success does not
        // linger.
        EXPECT_EQ(a.LastSql.empty(), !c.changed);
    }
    EXPECT_EQ(a.ChangeLocationOwner(location, ind_link, u"I"), true);
    // LastSql holds the statement that sets the chosen link, without the clearing of the other
    // links that the loop above has shown.
    EXPECT_EQ(a.LastSql, u"UPDATE individual_loc SET edit_link = 1 WHERE ind_loc_ref = " + num(ind_link));
}

TEST_F(LocationUpdate, InvalidateEndsOnlyTheLinksGiven) {
    int32_t location = home_of(1);
    std::u16string main;
    bool invoice = false;
    int32_t org_link = a.CreateOrganisationLinkAddress(1, location, 0, main, 1, invoice, u"", u"");
    // Zero means that no link of that kind is to be ended, so three zeros change nothing.
    a.InvalidateLocation(0, 0, 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM organisation_loc WHERE valid_to IS NOT NULL") +
                  count(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NOT NULL"),
              0);
    // The second argument is the organisation link. The individual's link to the same location
    // must stay open.
    a.InvalidateLocation(0, org_link, 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM organisation_loc WHERE valid_to IS NOT NULL"), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NOT NULL"), 0);
    // The location and the main flag stay.
    EXPECT_EQ(count(u"SELECT count(*) FROM organisation_loc WHERE main_location = 'Y'"), 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 1);
}

TEST_F(LocationUpdate, NothingToDoAsksNoDatabase) {
    // No link to end and no link table named: no statement runs, so no connection is needed.
    shared::SetSharedConnectionString(u"");
    // A negative key counts as no link, just as zero does.
    EXPECT_NO_THROW(a.InvalidateLocation(0, -1, 0));
    EXPECT_FALSE(a.ChangeLocationOwner(1, 1, u"Xavier"));
    // A real key does need the database, and the throw proves that the empty connection string is
    // in force, so the two calls above passed without opening a connection.
    EXPECT_THROW(a.InvalidateLocation(1, 0, 0), automation::Error);
}
