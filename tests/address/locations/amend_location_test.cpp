// Saving a posted address form: the mandatory check, the comparison with the stored address and
// the update policy (type settings, threshold, edit flag, override), and further parties.
#include "amend_fixture.h"
#include "automation/dictionary.h"
#include "shared/module_state.h"

using namespace location_test;

// Posts address forms through amend(), which hands the fields to AmmendLocation, and checks the
// returned number, the link key written back into the form, LastError or LastSql, and the rows
// left behind. Tests of an amendment first call saved(), so the next amend() on that form is
// compared with the stored row. Settings must be in place before the amend() they steer. The
// result is -1 for a missing mandatory field, 0 for a passed check, an unchanged address or a
// trapped failure, and otherwise a link key.
TEST_F(AmendTest, MandatoryFieldsAreReportedInOrderAndNothingIsStored) {
    struct Case {
        const char16_t* validator;
        const char16_t* errors;
    };
    // Entries are split at '|', and each is a field key, matched whatever its case, with an
    // optional label after the first comma: 'COMM,Notes, please' keeps its second comma. Postcode
    // has no label and is reported by its key; cref counts as empty at 0. Unknown keys and empty
    // entries are passed over, and so is DISPLAYNAME, which is checked only under
    // globalDisplayAsReadOnly.
    const Case cases[] = {
        {u"ADD1,Address line 1|town,Town|", u"|Address line 1 is a mandatory field.|Town is a mandatory field."},
        {u"Postcode|cref,Country", u"|Postcode is a mandatory field.|Country is a mandatory field."},
        {u"COMM,Notes, please|add2,Line 2|Unknown,X||DISPLAYNAME,Name",
         u"|Notes, please is a mandatory field.|Line 2 is a mandatory field."},
    };
    const std::string before = dump();
    for (const Case& c : cases) {
        Form f;
        f.sfAddress2 = c.validator == cases[1].validator ? u"x" : u"";
        f.sfValidator = c.validator;
        EXPECT_EQ(amend(f), -1);
        EXPECT_EQ(a.LastError, c.errors);
    }
    // A value of blanks is not empty.
    Form blanks;
    blanks.sfTown = u" ";
    blanks.sfValidator = u"TOWN,Town";
    // Stops the call once the check has passed; without it the form would be saved and the dump
    // below would differ.
    blanks.sfCheckOnly = true;
    EXPECT_EQ(amend(blanks), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(AmendTest, TheMandatoryCheckNeedsNoDatabase) {
    // With the setting from the page's dictionary and no connection string, the check alone
    // still answers: it reads and locks nothing.
    auto settings = std::make_shared<automation::Dictionary>();
    settings->Add(Variant(u"globalDisplayAsReadOnly"), Variant(u"1"));
    shared::module_state().web_config = settings;
    shared::SetSharedConnectionString(u"");
    Form f;
    f.sfAddress1 = u"1 High St";
    f.sfValidator = u"ADD1,Line 1|DISPLAYNAME,Name";
    // sfCheckOnly is still false, so -1 shows that a failed check ends the call before the saving
    // part, which would raise here.
    EXPECT_EQ(amend(f), -1);
    EXPECT_EQ(a.LastError, u"|Name is a mandatory field.");
    f.sfDisplayName = u"Home";
    f.sfCheckOnly = true;
    EXPECT_EQ(amend(f), 0);
    f.sfCheckOnly = false;
    EXPECT_THROW(amend(f), automation::Error);  // saving needs the database
}

TEST_F(AmendTest, FirstSaveStoresAMainAddressAndFillsTheLinkKey) {
    Form f = saved();
    const int32_t link = count(u"SELECT ind_loc_ref FROM individual_loc");
    EXPECT_EQ(f.sfEntLocRef, link);
    EXPECT_EQ(row(u"SELECT display_name, country, main_location, edit_link FROM location JOIN individual_loc "
                  u"USING (location_ref)"),
              (std::vector<Variant>{Variant(u"1 High St, Leeds, WEST YORKSHIRE"), Variant(u"United Kingdom"),
                                    Variant(u"Y"), Variant(uint8_t{1})}));
    // The same values again (the country posted empty: the lookup text of the key is no change).
    f.sfCountry = u"";
    const std::string before = dump();
    // An unchanged address gives 0, not its link key, so a caller cannot read 0 as a failure.
    EXPECT_EQ(amend(f), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(AmendTest, TheStoredAddressIsReadAsStated) {
    struct Case {
        const char16_t* entity;
        const char16_t* from;
    };
    const Case cases[] = {
        {u"INDIVIDUAL",
         u"FROM individual_loc ll JOIN location l ON l.location_ref = ll.location_ref  WHERE ll.ind_loc_ref = "},
        {u"ORGANISATION",
         u"FROM organisation_loc ll JOIN location l ON l.location_ref = ll.location_ref  WHERE ll.org_loc_ref = "},
        {u"CONTACT",
         u"FROM contact_loc ll JOIN location l ON l.location_ref = ll.location_ref WHERE ll.cont_loc_ref = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(automation::to_utf8(c.entity));
        Form f = saved(c.entity);
        ASSERT_EQ(amend(f), 0);  // unchanged: the read of the stored address is the last statement
        EXPECT_EQ(a.LastSql,
                  u"SELECT l.location_ref, isNull(ll.Differentiator, '') AS differentiator, isNull(l.display_name, "
                  u"'') AS display_name, isNull(ll.main_location, '') AS main_location, isNull(ll.type, '') AS "
                  u"type, isNull(l.address1, '') AS address1, isNull(l.address2, '') AS address2, "
                  u"isNull(l.address3, '') AS address3, isNull(l.town, '') AS town, isNull(l.county, '') AS county, "
                  u"isNull(l.postcode, '') AS postcode, isNull(l.country, '') AS country, isNull(l.country_ref, 0) "
                  u"AS country_ref, isNull(ll.comments, '') AS comments " +
                      std::u16string(c.from) + num(f.sfEntLocRef));
    }
}

TEST_F(AmendTest, ThresholdDecidesBetweenUpdatingInPlaceAndANewAddress) {
    setting(u"globalNewUpdate", u"3");
    Form f = saved();
    const int32_t link = f.sfEntLocRef;
    // Two changed fields, town and postcode, stay below the threshold of 3, so the stored location
    // row is rewritten and the link key is kept.
    f.sfTown = u"Bradford";
    f.sfPostcode = u"BD1 1AA";
    EXPECT_EQ(amend(f), link);
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 1);
    EXPECT_EQ(row(u"SELECT town, postcode FROM location"),
              (std::vector<Variant>{Variant(u"Bradford"), Variant(u"BD1 1AA")}));

    f.sfTown = u"York";
    f.sfPostcode = u"YO1 1AA";
    f.sfAddress1 = u"2 Low St";
    EXPECT_EQ(amend(f), link);  // the key passed stays, though a new link now holds the address
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 2);
    // The replaced link is ended by its valid_to date rather than deleted, so the old address
    // remains as history and queries for the current one must test valid_to IS NULL.
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NOT NULL AND ind_loc_ref = " + num(link)),
              1);
    EXPECT_EQ(row(u"SELECT town, main_location FROM location JOIN individual_loc USING (location_ref) WHERE valid_to "
                  u"IS NULL"),
              (std::vector<Variant>{Variant(u"York"), Variant(u"Y")}));
}

TEST_F(AmendTest, WithoutAThresholdEveryChangeStoresANewAddress) {
    Form f = saved(u"ORGANISATION", 1);
    // The comment is stored on the link, not in location, yet changing it alone still adds a
    // second location row.
    f.sfComments = u"changed";
    EXPECT_EQ(amend(f), f.sfEntLocRef);
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 2);
}

TEST_F(AmendTest, TypeSettingEditFlagAndOverrideChooseTheAction) {
    setting(u"globalNewUpdate", u"1");
    // The suffix is the address type, 21 by default in the form. Under the threshold of 1 alone,
    // the single changed town would already bring a new address.
    setting(u"globalLocationUpdate_21", u"1");
    Form f = saved();
    f.sfTown = u"Otley";
    amend(f);  // the type's setting 1 updates in place, whatever the threshold says
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 1);

    // An owner who may not edit the shared address gets a new one, unless the caller overrides.
    database.exec(u"UPDATE individual_loc SET edit_link = 0");
    f.sfTown = u"Ilkley";
    // Override 1 updates in place although edit_link is 0; with override 0 below, the same flag
    // leads to a second location.
    f.OverrideAction = 1;
    amend(f);
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 1);
    f.sfTown = u"Skipton";
    f.OverrideAction = 0;
    amend(f);
    EXPECT_EQ(count(u"SELECT count(*) FROM location"), 2);
}

TEST_F(AmendTest, OverrideTwoLinksTheNewAddressToFurtherParties) {
    // With a threshold of 9 one changed postcode would be updated in place, so the new location
    // comes from override 2 alone.
    setting(u"globalNewUpdate", u"9");
    Form f = saved();
    f.sfPostcode = u"LS2 2BB";
    f.OverrideAction = 2;
    f.sfLinkToOrgRef = 1;
    f.sfLinkToContRef = 1;
    amend(f);
    const int32_t location = count(u"SELECT max(location_ref) FROM location");
    // The organisation had no address: the main rule makes the link main anyway; neither party edits.
    EXPECT_EQ(row(u"SELECT main_location, edit_link, location_ref FROM organisation_loc"),
              (std::vector<Variant>{Variant(u"Y"), Variant(uint8_t{0}), Variant(location)}));
    EXPECT_EQ(row(u"SELECT main_location, edit_link, location_ref FROM contact_loc"),
              (std::vector<Variant>{Variant(u"Y"), Variant(uint8_t{0}), Variant(location)}));
}

TEST_F(AmendTest, DisplayNames) {
    setting(u"globalDisplayAsReadOnly", u"1");
    // An organisation's first address is named from the address, whatever was posted.
    Form f = saved(u"organisation", 1);
    EXPECT_EQ(automation::CStr(row(u"SELECT display_name FROM location").at(0)), u"1 High St, Leeds, WEST YORKSHIRE");
    // A replacement is given the posted display name.
    f.sfDisplayName = u"Head office";
    f.OverrideAction = 2;
    amend(f);
    EXPECT_EQ(count(u"SELECT count(*) FROM location WHERE display_name = 'Head office'"), 1);
}

TEST_F(AmendTest, UnknownEntityTypeStoresNothing) {
    Form f;
    f.sfEntityType = u"PERSON";
    f.sfEntLocRef = 77;
    f.sfAddress1 = u"x";
    const std::string before = dump();
    // The posted key comes back without an error, so a positive result does not prove that
    // anything was stored.
    EXPECT_EQ(amend(f), 77);
    EXPECT_EQ(dump(), before);
}

TEST_F(AmendTest, ALinkKeyThatNamesNoLinkFailsAndChangesNothing) {
    saved();
    Form f;
    f.sfEntLocRef = 500;
    f.sfAddress1 = u"x";
    const std::string before = dump();
    EXPECT_THROW(amend(f), automation::Error);
    // With sys_debug on, the error that was raised above is trapped: the call gives 0 and
    // describes the failure in LastError.
    shared::module_state().sys_debug = true;
    EXPECT_EQ(amend(f), 0);
    EXPECT_EQ(a.LastError.find(u"Description: "), 0u);
    EXPECT_EQ(a.LastError.substr(a.LastError.size() - 11), u"<br>Step: 6");
    // The organisation and contact paths stay at step 3.
    f.sfEntityType = u"CONTACT";
    EXPECT_EQ(amend(f), 0);
    EXPECT_EQ(a.LastError.substr(a.LastError.size() - 11), u"<br>Step: 3");
    EXPECT_EQ(dump(), before);
}

TEST_F(AmendTest, TextRoundTripsUnchanged) {
    setting(u"globalDisplayAsReadOnly", u"1");
    Form f;
    f.sfDisplayName = u"L'Étoile <b>&amp;</b>";
    f.sfDifferentiator = u"O'Brien's \"flat\"";
    f.sfAddress1 = u"Straße 1 <script>alert('x')</script>";
    f.sfAddress2 = u"東京都 千代田区";
    f.sfAddress3 = u"Ελληνικά; DROP TABLE location; --";
    f.sfTown = u"Zürich";
    f.sfCounty = u"Ñuñoa";
    // Already in capitals, as a postcode is stored in upper case; a lower-case one would not come
    // back as posted.
    f.sfPostcode = u"ÅB1 'X'";
    f.sfCountry = u"Côte d'Ivoire";
    f.sfComments = u"It's <i>fine</i> ' '' '''";
    f.sfMain = u"Y";
    ASSERT_GT(amend(f), 0);
    EXPECT_EQ(
        row(u"SELECT display_name, differentiator, address1, address2, address3, town, county, postcode, "
            u"country, comments FROM location JOIN individual_loc USING (location_ref)"),
        (std::vector<Variant>{Variant(f.sfDisplayName), Variant(f.sfDifferentiator), Variant(f.sfAddress1),
                              Variant(f.sfAddress2), Variant(f.sfAddress3), Variant(f.sfTown), Variant(f.sfCounty),
                              Variant(f.sfPostcode), Variant(f.sfCountry), Variant(f.sfComments)}));
    // Posting the stored values back is no change.
    EXPECT_EQ(amend(f), 0);
}

TEST_F(AmendTest, ContactAddressUpdatedInPlaceReportsTheUpdatesDiagnostic) {
    setting(u"globalNewUpdate", u"3");
    Form f = saved(u"Contact", 1);
    EXPECT_EQ(row(u"SELECT main_location, edit_link FROM contact_loc"),
              (std::vector<Variant>{Variant(u"Y"), Variant(uint8_t{1})}));
    shared::module_state().sys_debug = true;
    a.LastError.clear();
    f.sfTown = u"Harrogate";
    EXPECT_EQ(amend(f), f.sfEntLocRef);
    // A successful update also writes LastError under sys_debug, so text there is no proof of
    // failure; it was cleared above to show that this call wrote it.
    EXPECT_EQ(a.LastError, u"0: ");
    EXPECT_EQ(row(u"SELECT count(*), max(town) FROM location"),
              (std::vector<Variant>{Variant(int32_t{1}), Variant(u"Harrogate")}));
}
