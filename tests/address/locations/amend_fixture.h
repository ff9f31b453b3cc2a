// A posted address form for AmmendLocation, with its defaults, so a test names what it sets.
#pragma once

#include "location_fixture.h"

namespace location_test {

struct Form {
    std::u16string sfEntityType = u"INDIVIDUAL";
    int32_t sfSysRef = 1;
    int32_t sfEntLocRef = 0;
    std::u16string sfDisplayName, sfDifferentiator, sfAddress1, sfAddress2, sfAddress3, sfTown, sfCounty, sfPostcode,
        sfCountry;
    int32_t sfCRef = 0;
    std::u16string sfMain;
    int32_t sfType = 21;
    std::u16string sfValidator;
    bool sfCheckOnly = false, sfInvoiceAddress = false;
    int32_t sfLinkToIndRef = 0, sfLinkToOrgRef = 0, sfLinkToContRef = 0, OverrideAction = 0;
    std::u16string sfComments;
};

class AmendTest : public LocationTest {
protected:
    int32_t amend(contacts::address& on, Form& f) {
        return on.AmmendLocation(f.sfEntityType, f.sfSysRef, f.sfEntLocRef, f.sfDisplayName, f.sfDifferentiator,
                                 f.sfAddress1, f.sfAddress2, f.sfAddress3, f.sfTown, f.sfCounty, f.sfPostcode,
                                 f.sfCountry, f.sfCRef, f.sfMain, f.sfType, f.sfValidator, f.sfCheckOnly,
                                 f.sfInvoiceAddress, f.sfLinkToIndRef, f.sfLinkToOrgRef, f.sfLinkToContRef,
                                 f.OverrideAction, f.sfComments, u"");
    }
    int32_t amend(Form& f) { return amend(a, f); }
    // A stored address of the form's owner, saved through the method; the form then names its link.
    Form saved(const std::u16string& entity = u"INDIVIDUAL", int32_t owner = 1) {
        Form f;
        f.sfEntityType = entity;
        f.sfSysRef = owner;
        f.sfAddress1 = u"1 High St";
        f.sfAddress2 = u"Chapel Allerton";
        f.sfTown = u"Leeds";
        f.sfCounty = u"West Yorkshire";
        f.sfPostcode = u"LS1 4AB";
        f.sfCRef = 12;
        f.sfMain = u"Y";
        EXPECT_GT(amend(f), 0);
        return f;
    }
};

}  // namespace location_test
