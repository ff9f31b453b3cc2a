// The personal details, company, quick-capture and telephone forms: whole forms compared with their
// expected texts, and the rules each form's edge cases show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/builders/form_output.h"
#include "support/late_bound.h"
#include "support/test_database.h"

using automation::Variant;
using test_support::BuilderPage;
using test_support::Seed;
using test_support::TestDatabase;

namespace {

// Runs BuildUser, BuildCompany, BuildGrabDetails and BuildTelephone through late binding with
// positional arguments. For the first three, a struct holds plain defaults, a test changes a few
// members, and list() lays them out in call order with the validator last. Bit masks choose which
// fields are shown, mandatory or locked, and travel as 16-bit values. The fixture returns either
// the markup or also the argument vector, so that values a builder wrote into it can be read.
// Settings and validator registrations stay in force for later calls of the same test, so the
// order of steps matters.
Variant small(int v) {
    return Variant(static_cast<int16_t>(v));
}

// BuildUser's arguments in interface order, so a case names only what it sets.
struct UserArgs {
    int16_t details = 0, mandatory = 0;
    bool IsUpdate = true;
    // kSurnameRow spells out this surname, so the two have to change together.
    std::u16string Readonly{}, sfTitle{}, sfForename{}, sfSurname = u"Smith", sfDOB{}, sfGender{}, sfEmail{},
                                                        sfTelSTD{}, sfTelNo{}, sfTelExt{}, sfFaxSTD{}, sfFaxNo{},
                                                        sfFaxExt{};
    // A bit mask, unlike the text argument Readonly above; the two names differ only in letter
    // case.
    int16_t readonly = 0;
    bool Override = false;
    int32_t sfEmailType = 0;
    std::u16string sfEmailTypeList{};
    int32_t sfTelephoneType = 0;
    std::u16string sfTelephoneTypeList{};
    int32_t sfFaxType = 0;
    std::u16string sfFaxTypeList{}, sfNINumber{};
    bool sfCustom = false;
    std::u16string sSalutation = u"Dear Sir", sHonours{};
    int16_t alt_mandatory = 0, alt_view = 0, alt_readonly = 0, editable_if_empty = 0;
    bool IsPortal = false;

    std::vector<Variant> list(const Variant& validator) const {
        // The bare empty text near the end is an argument no case sets. It still has to be passed,
        // because it holds position 26 and keeps the salutation at 27, where the write-back test
        // reads it.
        return {small(details),
                small(mandatory),
                Variant(IsUpdate),
                Variant(Readonly),
                Variant(sfTitle),
                Variant(sfForename),
                Variant(sfSurname),
                Variant(sfDOB),
                Variant(sfGender),
                Variant(sfEmail),
                Variant(sfTelSTD),
                Variant(sfTelNo),
                Variant(sfTelExt),
                Variant(sfFaxSTD),
                Variant(sfFaxNo),
                Variant(sfFaxExt),
                small(readonly),
                Variant(Override),
                Variant(sfEmailType),
                Variant(sfEmailTypeList),
                Variant(sfTelephoneType),
                Variant(sfTelephoneTypeList),
                Variant(sfFaxType),
                Variant(sfFaxTypeList),
                Variant(sfNINumber),
                Variant(sfCustom),
                Variant(u""),
                Variant(sSalutation),
                Variant(sHonours),
                small(alt_mandatory),
                small(alt_view),
                small(alt_readonly),
                small(editable_if_empty),
                Variant(IsPortal),
                validator};
    }
};

// The default name contains an ampersand, so every case that keeps it sends a character that HTML
// has to encode.
struct CompanyArgs {
    int16_t details = 0, mandatory = 0;
    bool IsUpdate = true;
    std::u16string Readonly{}, sfCompanyName = u"Acme & Sons", sfEmail{}, sfTelSTD{}, sfTelNo{}, sfTelExt{}, sfFaxSTD{},
                               sfFaxNo{}, sfFaxExt{};
    int16_t readonly = 0;
    bool Override = false;
    int32_t sfEmailType = 0;
    std::u16string sfEmailTypeList{};
    int32_t sfTelephoneType = 0;
    std::u16string sfTelephoneTypeList{};
    int32_t sfFaxType = 0;
    std::u16string sfFaxTypeList{};
    bool sfCustom = false;
    std::u16string sfParentName{};
    int32_t ParentRef = 0;
    std::u16string sfOrgType{}, sfOrgTypeList{};
    int32_t sfOrgTypeRef = 0;
    std::u16string sfOrgSts{}, sfOrgStsList{};
    int32_t sfOrgStsRef = 0, showParent = 0, iHeadCount = 0;

    std::vector<Variant> list(const Variant& validator) const {
        // As for BuildUser, one argument is always an empty text; here it stands between the
        // status key and showParent.
        return {small(details),           small(mandatory),         Variant(IsUpdate),
                Variant(Readonly),        Variant(sfCompanyName),   Variant(sfEmail),
                Variant(sfTelSTD),        Variant(sfTelNo),         Variant(sfTelExt),
                Variant(sfFaxSTD),        Variant(sfFaxNo),         Variant(sfFaxExt),
                small(readonly),          Variant(Override),        Variant(sfEmailType),
                Variant(sfEmailTypeList), Variant(sfTelephoneType), Variant(sfTelephoneTypeList),
                Variant(sfFaxType),       Variant(sfFaxTypeList),   Variant(sfCustom),
                Variant(sfParentName),    Variant(ParentRef),       Variant(sfOrgType),
                Variant(sfOrgTypeList),   Variant(sfOrgTypeRef),    Variant(sfOrgSts),
                Variant(sfOrgStsList),    Variant(sfOrgStsRef),     Variant(u""),
                Variant(showParent),      Variant(iHeadCount),      validator};
    }
};

// With these defaults nothing is asked for, because the masks are 0. The two pairs, details with
// empty and details1 with empty1, are separate arguments at opposite ends of the call.
struct GrabArgs {
    int16_t details = 0, empty = 0;
    std::u16string sfTitle{}, sfForename{}, sfSurname{}, sfDOB{}, sfGender{}, sfEmail{}, sfTelSTD{}, sfTelNo{},
        sfTelExt{}, sfFaxSTD{}, sfFaxNo{}, sfFaxExt{}, sfNINumber{};
    int32_t sfEmailType = 0;
    std::u16string sfEmailTypeList{};
    int32_t sfTelephoneType = 0;
    std::u16string sfTelephoneTypeList{};
    int32_t sfFaxType = 0;
    std::u16string sfFaxTypeList{}, sfSalutation{}, sfHonours{};
    int16_t details1 = 0, empty1 = 0;

    std::vector<Variant> list(const Variant& validator) const {
        // The order is not that of UserArgs: sfNINumber comes before the e-mail type here and
        // after the fax type list there, so neither list can be copied from the other.
        return {small(details),
                small(empty),
                Variant(sfTitle),
                Variant(sfForename),
                Variant(sfSurname),
                Variant(sfDOB),
                Variant(sfGender),
                Variant(sfEmail),
                Variant(sfTelSTD),
                Variant(sfTelNo),
                Variant(sfTelExt),
                Variant(sfFaxSTD),
                Variant(sfFaxNo),
                Variant(sfFaxExt),
                Variant(sfNINumber),
                Variant(sfEmailType),
                Variant(sfEmailTypeList),
                Variant(sfTelephoneType),
                Variant(sfTelephoneTypeList),
                Variant(sfFaxType),
                Variant(sfFaxTypeList),
                Variant(u""),
                Variant(sfSalutation),
                Variant(sfHonours),
                small(details1),
                small(empty1),
                validator};
    }
};

const std::u16string kPadlock = u"<img src=\"../custom/padlock.gif\" border=0 title=\"Read Only\">";
// The complete row for the defaults of UserArgs. The star is there although the mandatory mask is
// 0, so the surname is marked without a flag; in a locked row the padlock takes the star's cell.
const std::u16string kSurnameRow =
    u"<tr>\r\n   <td class=\"Text\">*   </td>\r\n   <td class=\"Text\">Surname:&nbsp;&nbsp;   </td>\r\n   <td "
    u"class=\"Text\"><input type=\"text\" name=\"Surname\" id=\"Surname\" class=\"AnswerText\" type=\"text\" "
    u"maxlength=40 size=40 value=\"Smith\" />   </td>\r\n</tr>\r\n";

class PersonForms : public ::testing::Test {
protected:
    void setting(const std::u16string& name, const std::u16string& value) {
        // Deleting first leaves exactly one row for the name, whether or not the demo data already
        // has one, and lets a test set the same name twice.
        database.exec(u"DELETE FROM web_config WHERE global_config = '" + name + u"'\r\n" +
                      u"INSERT INTO web_config (global_config, setting) VALUES ('" + name + u"', '" + value + u"')");
    }
    template <class Args>
    Variant build(std::u16string_view member, const Args& a, std::vector<Variant>& args) {
        // The vector belongs to the caller, because a builder can write results back into its
        // arguments and they would be lost with a local copy.
        args = a.list(page.validator_object);
        return page.call(member, args);
    }
    // For tests that need the markup alone. The result becomes text here, so a test that must tell
    // "no value" from an empty text calls build and asks is_empty().
    template <class Args>
    std::u16string html(std::u16string_view member, const Args& a) {
        std::vector<Variant> args;
        return automation::CStr(build(member, a, args));
    }
    static bool has(const std::u16string& text, std::u16string_view part) {
        return text.find(part) != std::u16string::npos;
    }

    TestDatabase database{Seed::Demo};
    BuilderPage page;
};

}  // namespace

TEST_F(PersonForms, BuildUserEveryFieldInBothLayouts) {
    UserArgs a;
    a.details = 2 | 4 | 8 | 16 | 32 | 64 | 256 | 512;
    a.mandatory = 2 | 64 | 256;
    a.readonly = 4 | 16;
    a.sfTitle = u"Dr";
    a.sfForename = u"Jane";
    a.sfDOB = u"01/02/1970";
    a.sfGender = u"F";
    a.sfEmail = u"j@example.org";
    a.sfTelSTD = u"0113";
    a.sfTelNo = u"496 0001";
    a.sfTelExt = u"R&D";
    a.sfFaxNo = u"496 0002";
    a.sfEmailTypeList = u"40,41";
    a.sfEmailType = 40;
    a.sfTelephoneTypeList = u"30,31";
    a.sfTelephoneType = 30;
    a.sfNINumber = u"AB123456C";
    // The alt masks govern the salutation, bit 1024, and the honours, bit 2048. The lock test
    // below tells them apart by freeing 2048 alone.
    a.alt_view = 1024 | 2048;
    a.sHonours = u"OBE";
    test_support::expect_matches_file(html(u"BuildUser", a), "user_every_field");
    // The same arguments go in again, so whatever differs between the two expected texts comes
    // from this setting, which has to take effect on the very next call.
    setting(u"globalTelNoDisp", u"1");
    test_support::expect_matches_file(html(u"BuildUser", a), "user_every_field_separate_numbers");
}

TEST_F(PersonForms, BuildUserWhatAnUpdateAndANewPersonShow) {
    // Both settings are fixed here so that the result does not depend on what the demo data holds.
    setting(u"globalEmailUpd", u"0");
    setting(u"globalTeleUpd", u"0");
    UserArgs a;
    EXPECT_EQ(html(u"BuildUser", a), kSurnameRow);  // masks 0 on an update: the surname only
    // The masks are still 0: for a new person the e-mail rows appear without a flag. The type list
    // is empty, so type 41 goes along as a hidden field instead of a choice.
    a.IsUpdate = false;
    a.sfEmailType = 41;
    const std::u16string fresh = html(u"BuildUser", a);
    EXPECT_TRUE(fresh.starts_with(kSurnameRow));
    EXPECT_TRUE(has(fresh, u"id=\"Email\""));
    EXPECT_TRUE(fresh.ends_with(u"<input type=\"hidden\" name=\"EmailType\" id=\"EmailType\" value=\"41\"/>\r\n"))
        << automation::to_utf8(fresh);
    EXPECT_FALSE(has(fresh, u"Telephone"));  // the telephone rows need their flags
    a.sfCustom = true;                       // a custom layout needs flag 256 for the e-mail rows
    EXPECT_EQ(html(u"BuildUser", a), kSurnameRow);
    // Back to an update with globalTeleUpd still 0 from above; here flag 16 together with Override
    // brings in the telephone rows.
    a = UserArgs{};
    a.Override = true;
    a.details = 16;
    const std::u16string numbers = html(u"BuildUser", a);
    EXPECT_TRUE(has(numbers, u"id=\"Telephone\""));
    // The hidden type of a number ends the output without a line break, unlike the e-mail type's.
    EXPECT_TRUE(
        numbers.ends_with(u"</tr>\r\n<input type=\"hidden\" name=\"TelephoneType\" id=\"TelephoneType\" "
                          u"value=\"0\"/>"))
        << automation::to_utf8(numbers);
}

TEST_F(PersonForms, BuildUserLocksMarksAndWriteBacks) {
    UserArgs a;
    a.details = 2 | 8;
    // The title is mandatory, locked and empty at once. The star checked below shows that it stays
    // editable, since a locked empty field could never be filled in.
    a.mandatory = 2;
    a.readonly = 2 | 128;  // a lock on an empty title does nothing
    a.sfGender = u"m";     // neither radio button: letter case counts
    a.Readonly = u"  READONLY ";
    // An empty salutation makes the builder work one out. With no title the result is the surname
    // alone.
    a.sSalutation = u"";
    a.sfTitle = u"";
    a.sfForename = u"Sean";
    a.sfSurname = u"O'Brien";
    std::vector<Variant> args;
    const std::u16string out = automation::CStr(build(u"BuildUser", a, args));
    EXPECT_TRUE(has(out, u"<td class=\"Text\">*   </td>\r\n   <td class=\"Text\">Title:"));
    EXPECT_TRUE(has(out, u"<td class=\"Text\">" + kPadlock + u"   </td>\r\n   <td class=\"Text\">Surname:"));
    EXPECT_TRUE(has(out, u"size=40 readonly  value=\"O'Brien\" />")) << automation::to_utf8(out);
    EXPECT_FALSE(has(out, u" checked"));
    // Position 3 is Readonly. The text went in as "  READONLY " and comes back in one fixed
    // spelling, so surrounding spaces and letter case do not matter on input.
    EXPECT_EQ(args[3], Variant(u" ReadOnly"));
    EXPECT_EQ(automation::to_utf8(automation::CStr(args[27])),
              "O''Brien");  // the computed salutation, apostrophes doubled

    // Salutation and honours lock by the forenames; honours stay editable while empty when asked.
    a = UserArgs{};
    // Three builds follow with the same masks: without forenames nothing is locked, with forenames
    // but no honours only the salutation is, and with both given the honours lock too.
    a.alt_view = 1024 | 2048;
    a.alt_readonly = 1024 | 2048;
    a.editable_if_empty = 2048;
    a.sfForename = u"";
    const std::u16string no_forenames = html(u"BuildUser", a);
    EXPECT_FALSE(has(no_forenames, kPadlock));
    a.sfForename = u"Jane";
    const std::u16string empty_honours = html(u"BuildUser", a);
    EXPECT_TRUE(has(empty_honours,
                    u"name=\"Salutation\" id=\"Salutation\" class=\"AnswerText\" type=\"text\" maxlength=40 size=40 "
                    u"readonly  value=\"Dear Sir\""));
    // Only a field that is locked and empty could print this pair, so its absence shows that the
    // empty honours were left editable.
    EXPECT_FALSE(has(empty_honours, u"readonly  value=\"\""));
    a.sHonours = u"MBE";
    EXPECT_TRUE(has(html(u"BuildUser", a), u"readonly  value=\"MBE\""));
}

TEST_F(PersonForms, BuildCompanyEveryRowInBothLayouts) {
    CompanyArgs a;
    a.details = 2 | 16 | 32 | 64 | 2048 | 4096;
    a.mandatory = 16 | 64;
    a.readonly = 32 | 4;
    a.sfTelSTD = u"0114";
    a.sfTelNo = u"496 0100";
    a.sfTelExt = u"200";
    a.sfFaxNo = u"496 <0101>";
    a.sfTelephoneTypeList = u"30,31";
    a.sfTelephoneType = 31;
    a.sfEmailTypeList = u"40,41";
    a.sfEmailType = 41;
    a.showParent = 1;
    a.sfParentName = u"Acme Holdings";
    a.ParentRef = 9;
    // The type is given as text without a list, the status with a list and a selected key, so one
    // build takes both kinds of input.
    a.sfOrgType = u"Charity";
    a.sfOrgStsList = u"20,21";
    a.sfOrgStsRef = 21;
    a.sfOrgSts = u"Current";
    a.iHeadCount = 250;
    test_support::expect_matches_file(html(u"BuildCompany", a), "company_every_row");
    // BuildUser's test reaches its separate numbers with the value 1, this one with 2.
    setting(u"globalTelNoDisp", u"2");
    test_support::expect_matches_file(html(u"BuildCompany", a), "company_every_row_separate_numbers");
}

TEST_F(PersonForms, BuildCompanyLockRules) {
    CompanyArgs a;
    a.readonly = 128;
    EXPECT_TRUE(html(u"BuildCompany", a).starts_with(u"<tr>\r\n   <td class=\"Text\">" + kPadlock));
    // Emptiness alone does not lift the lock; the next step shows that the mandatory flag is
    // needed as well.
    a.sfCompanyName = u"";
    EXPECT_TRUE(html(u"BuildCompany", a).starts_with(u"<tr>\r\n   <td class=\"Text\">" + kPadlock));
    a.mandatory = 128;  // mandatory and still empty: editable
    EXPECT_TRUE(html(u"BuildCompany", a).starts_with(u"<tr>\r\n   <td class=\"Text\">*   </td>"));

    a = CompanyArgs{};
    a.details = 4096 | 64;
    a.mandatory = 64;
    a.showParent = 2;  // no parent row, but the parent key still goes with the form
    a.iHeadCount = 7;
    std::u16string out = html(u"BuildCompany", a);
    EXPECT_FALSE(has(out, u"id=\"parent\""));
    EXPECT_TRUE(has(out, u"id=\"parentref\""));
    EXPECT_TRUE(has(out, u"        " + kPadlock));
    // The head count is locked although the readonly mask is 0.
    EXPECT_TRUE(has(out, u"readonly  value=\"7\""));
    // For the head count bit 1024 works the other way round: setting it in the readonly mask opens
    // the field. The padlock goes and the star takes its place.
    a.readonly = 1024;
    out = html(u"BuildCompany", a);
    EXPECT_FALSE(has(out, kPadlock));
    EXPECT_TRUE(has(out, u"    <td class=\"Text\">\r\n*\r\n    </td>"));

    a = CompanyArgs{};
    // Bits 16 and 32 ask for the telephone and the fax. With 512 and 8 set beside them, neither
    // number gets an extension box.
    a.details = 16 | 512 | 32 | 8;
    a.sfTelNo = u"1";
    out = html(u"BuildCompany", a);
    EXPECT_FALSE(has(out, u"TelephoneExt"));
    EXPECT_FALSE(has(out, u"FaxExt"));

    // The numbers of the two-field layout are markup of the builder's own: locked, they are
    // registered with the validator like the rest, so a changed number fails the post-back.
    setting(u"globalTelNoDisp", u"2");
    a.readonly = 16 | 32;
    a.sfFaxNo = u"496 <0101>";
    out = html(u"BuildCompany", a);
    EXPECT_TRUE(has(out, u"id=\"Telephone\" name=\"Telephone\" maxlength=18 size=40  value=\"1\" readonly"));
    EXPECT_EQ(page.registered(u"Telephone"), u"1");
    EXPECT_EQ(page.registered(u"Fax"), u"496 <0101>");
    a.readonly = 0;
    // Starts the validator afresh. Otherwise the "1" registered by the locked build above could
    // still be found, and the check would say nothing about the unlocked one.
    page.validator->Class_Initialize();
    html(u"BuildCompany", a);
    // An editable number is not registered: the user may change it, and a registered value is one
    // that must come back unchanged.
    EXPECT_EQ(page.registered(u"Telephone"), u"(none)");
}

TEST_F(PersonForms, BuildGrabDetailsAsksOnlyForWhatIsMissing) {
    std::vector<Variant> scratch;
    GrabArgs a;
    // Uses build, not html, because the point is that there is no value at all when nothing has to
    // be asked.
    EXPECT_TRUE(build(u"BuildGrabDetails", a, scratch).is_empty());
    // The bit is set in both masks, yet the title already held keeps the row away.
    a.details = a.empty = 2;
    a.sfTitle = u"Dr";
    EXPECT_TRUE(build(u"BuildGrabDetails", a, scratch).is_empty());
    a.sfTitle = u"FaLsE";  // counts as empty
    EXPECT_TRUE(has(html(u"BuildGrabDetails", a), u"id=\"Title\""));
    a = GrabArgs{};
    a.details = a.empty = 32 | 16;
    a.sfFaxNo = u"false";  // only "FALSE" counts as empty for the fax number
    a.sfTelNo = u"496 0001";
    EXPECT_TRUE(build(u"BuildGrabDetails", a, scratch).is_empty());
    a.sfFaxNo = u"FALSE";
    EXPECT_TRUE(has(html(u"BuildGrabDetails", a), u"id=\"Fax\""));
    // Flag 16 is still set, but the telephone number is known, so its whole group stays out,
    // including the type.
    EXPECT_FALSE(has(html(u"BuildGrabDetails", a), u"TelephoneType"));

    a = GrabArgs{};
    // The empty masks stay 0 here, unlike above, and a value already held does not keep its field
    // away: the e-mail given below still reaches the form and the validator.
    a.details = 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 2048;
    a.details1 = 2 | 4;
    a.sfTitle = u"<b>";
    a.sfEmail = u"a&b@example.org";
    a.sfTelephoneTypeList = u"30";
    a.sfTelephoneType = 30;
    test_support::expect_matches_file(html(u"BuildGrabDetails", a), "grab_details_every_field");
    // Neither a type nor a type list was given, so the type is registered as its default, 0.
    EXPECT_EQ(page.registered(u"EmailType"), u"0");
    // Encoded once, in the markup only: the browser posts back the address as registered.
    EXPECT_EQ(page.registered(u"Email"), u"a&b@example.org");
}

TEST_F(PersonForms, BuildTelephoneNewExistingAndSuffixed) {
    // Arguments by position, counted from 0: the number's key, with 0 for a new one; at 2 its
    // type, at 3 the main flag, at 4 the type list, at 6 the suffix for field names, at 7 the
    // switch that drops the default row, and the validator last.
    auto telephone = [&](std::vector<Variant> args) { return automation::CStr(page.call(u"BuildTelephone", args)); };
    const Variant none(u"");
    // A new main number: the tick image and the hidden main flag ("y" counts).
    std::u16string out = telephone({Variant(int32_t{0}), Variant(true), Variant(int32_t{30}), Variant(u"y"), none, none,
                                    none, Variant(false), page.validator_object});
    test_support::expect_matches_file(out, "telephone_new_main");
    // An existing fax number with the type list, two fields and a suffix that the default row ignores.
    database.exec(u"UPDATE telephone SET extension = 'R&D <1>' WHERE telephone_ref = 3");
    setting(u"globalTelNoDisp", u"1");
    out = telephone({Variant(int32_t{3}), Variant(false), Variant(int32_t{33}), none, Variant(u"33,34"), none,
                     Variant(u"2"), Variant(false), page.validator_object});
    test_support::expect_matches_file(out, "telephone_existing_fax");
    // The default row turned off: hidden main2 and TelType2.
    out = telephone({Variant(int32_t{1}), Variant(false), Variant(int32_t{30}), none, none, none, Variant(u"2"),
                     Variant(true), page.validator_object});
    // globalTelNoDisp is still 1 from the step before, hence a separate box for the dialling code,
    // and the suffix is added to its name as well.
    EXPECT_TRUE(has(out, u"id=\"TelephoneStd2\"") && has(out, u"id=\"TelephoneExt2\""));
    EXPECT_EQ(page.registered(u"main2"), u"Y");
    EXPECT_EQ(page.registered(u"TelType2"), u"30");
    // A suffix holding markup stays inside its attributes; the validator keeps the name as posted.
    out = telephone({Variant(int32_t{1}), Variant(false), Variant(int32_t{30}), none, none, none,
                     Variant(u"2\"><b x='&"), Variant(true), page.validator_object});
    EXPECT_FALSE(has(out, u"<b x="));
    // The suffix 2"><b x='& becomes 2&quot;&gt;&lt;b x='&amp; in the markup. The apostrophe may
    // stay as it is, because the attributes are enclosed in double quotes.
    EXPECT_TRUE(has(out, u"id=\"TelephoneExt2&quot;&gt;&lt;b x='&amp;\""));
    EXPECT_TRUE(has(out, u"name=\"main2&quot;&gt;&lt;b x='&amp;\" id=\"main2&quot;&gt;&lt;b x='&amp;\""));
    EXPECT_EQ(page.registered(u"TelType2\"><b x='&"), u"30");
    // A key that names no number fails with the index error.
    std::vector<Variant> missing{
        Variant(int32_t{999}), Variant(false),       Variant(int32_t{30}), none, none, none, none,
        Variant(false),        page.validator_object};
    EXPECT_EQ(test_support::failure_of([&] { page.call(u"BuildTelephone", missing); }).number,
              automation::err::SubscriptOutOfRange);
}

TEST_F(PersonForms, EveryBuilderNamesAMissingValidator) {
    std::vector<Variant> user = UserArgs{}.list(Variant()), company = CompanyArgs{}.list(Variant());
    // Walks over pointers so that the address tells which list is in hand and therefore which
    // builder to call.
    for (auto* args : {&user, &company}) {
        const auto failure =
            test_support::failure_of([&] { page.call(args == &user ? u"BuildUser" : u"BuildCompany", *args); });
        EXPECT_EQ(failure.number, automation::err::ObjectNotSet);
        EXPECT_TRUE(test_support::mentions(failure.description, u"argument oFormValidatorPassed"));
    }
    // Masks outside 16 bits are refused with the argument named.
    std::vector<Variant> wide = UserArgs{}.list(page.validator_object);
    // Sent as a 32-bit number on purpose: small() would turn 40000 into -25536, which fits 16
    // bits, and the range check, whose upper limit is 32767, would never be reached.
    wide[0] = Variant(int32_t{40000});
    const auto overflow = test_support::failure_of([&] { page.call(u"BuildUser", wide); });
    EXPECT_EQ(overflow.number, automation::err::Overflow);
    EXPECT_TRUE(test_support::mentions(overflow.description, u"detailsbitwise"));
}
