// tamberlo257.address: the contact-records component.
#include "address/address.h"
#include "component/binder.h"
#include "component/page_setting_members.h"

namespace {

using component::ClassBuilder;
using component::optional;
using component::Param;
using component::Variant;
using contacts::address;

// Optional name parts of the template methods, in interface order.
std::vector<Param> name_part_params() {
    // Every part has a default, so a call may pass none to six arguments. Binding goes by
    // position: to give only Surname, a caller leaves Title missing, and the binder puts the empty
    // text in its place.
    return {optional(u"Title", u""),  optional(u"Surname", u""),  optional(u"Forenames", u""),
            optional(u"Honour", u""), optional(u"Initials", u""), optional(u"connectionString", u"")};
}

// head, then the e-mail, telephone and fax arguments the personal details and company forms share
// (values, the read-only mask, Override and the three type lists), then tail.
std::vector<Param> contact_form_params(std::vector<Param> head, std::vector<Param> tail) {
    // The defaults carry a type as well as a value. A parameter declared as Variant receives them
    // unconverted, so Long 0, Integer 0 and False stay distinct there; a parameter of another
    // value type gets them converted to its own type when the types differ.
    const Variant text(u""), number(int32_t{0}), small(int16_t{0}), flag(false);
    // The order of these names is the order of the C++ parameters. Swapping two would not change
    // the count, so the member would still be bound, but defaults and error messages would go to
    // the wrong argument.
    for (const char16_t* name :
         {u"sfEmail", u"sfTelSTD", u"sfTelNo", u"sfTelExt", u"sfFaxSTD", u"sfFaxNo", u"sfFaxExt"})
        head.push_back(optional(name, text));
    // The mask defaults to an Integer, unlike the Long used for the type numbers below. It and
    // Override stand between the seven contact values and the type pairs, and callers count on
    // that position.
    head.push_back(optional(u"readonlybitwise", small));
    head.push_back(optional(u"Override", flag));
    // Only the first entry spells out std::pair. It turns the literals into plain pointers, so
    // names of different lengths share one type, and the other brace lists take that type from it.
    for (const auto& [type, list] : {std::pair{u"sfEmailType", u"sfEmailTypeList"},
                                     {u"sfTelephoneType", u"sfTelephoneTypeList"},
                                     {u"sfFaxType", u"sfFaxTypeList"}}) {
        // The selected type comes directly before its list, so the six arguments run sfEmailType,
        // sfEmailTypeList, sfTelephoneType and so on, not three numbers followed by three texts.
        head.push_back(optional(type, number));
        head.push_back(optional(list, text));
    }
    // The shared part adds 15 arguments: seven values, the mask, Override and six for the types.
    // BuildUser passes a head of 9, so its tail starts at the 25th argument with sfNINumber;
    // BuildCompany passes 5, so its tail starts at the 21st with sfCustom.
    head.insert(head.end(), tail.begin(), tail.end());
    // The length must equal the number of parameters in the C++ signature, here 9 + 15 + 11 = 35
    // for BuildUser and 5 + 15 + 13 = 33 for BuildCompany. On a mismatch ClassBuilder::add()
    // describes the member but does not bind it, so adding a shared argument means changing both
    // signatures.
    return head;
}

// head, then the address fields from Display to Main that the location methods share, then tail.
std::vector<Param> address_field_params(std::vector<Param> head, std::vector<Param> tail) {
    // Separate defaults for text and Long arguments; Region2 below needs an Integer instead.
    const Variant text(u""), number(int32_t{0});
    // Nine text fields come first. The head holds the record keys, so with a head of one key
    // Display is the second argument, and with two keys, as in UpdateIndividualAddress, it is the
    // third.
    for (const char16_t* name : {u"Display", u"Differentiator", u"Address1", u"Address2", u"Address3", u"Town",
                                 u"County", u"Postcode", u"Country"})
        head.push_back(optional(name, text));
    for (const char16_t* name : {u"CountryRef", u"AddressType", u"Region1"}) head.push_back(optional(name, number));
    // Region2 defaults to an Integer while Region1 above defaults to a Long, so it cannot join
    // that loop without changing the type a Variant parameter would see.
    head.push_back(optional(u"Region2", Variant(int16_t{0})));
    // Main is text, not a Boolean: left out, it arrives as an empty string rather than False.
    head.push_back(optional(u"Main", text));
    // The shared part is 14 arguments long: nine texts, three Longs, Region2 and Main.
    // InsertIndividualAddress therefore has 1 + 14 + 4 = 19, of which only individualRef is
    // required, and UpdateIndividualAddress has 2 + 14 + 5 = 21.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One entry per member in the interface's order: a list, long as the class is, not steps to split.
ClassBuilder<address> describe_address() {  // NOLINT(readability-function-size)
    // A named builder is needed because the shared helpers below add to it by reference before the
    // class's own members follow.
    ClassBuilder<address> builder(u"address");
    builder.class_id(u"{F8D1E3F3-316D-4975-8E11-4DC84CD4DFF1}");
    // The shared members go in first. Lookup ignores ASCII case, and when a name is described
    // twice for the same call kind the first one keeps the slot, so a later entry here would not
    // replace a shared one; the description check reports it.
    component::page_setting_members(builder);
    component::page_dictionary_members(builder);
    // Each use copies the value into its own parameter entry, so these locals may end with the
    // function although the description lives on.
    const Variant text(u""), number(int32_t{0}), small(int16_t{0}), flag(false);
    // Position decides which value an argument receives; its name is used to label errors. In
    // AddIndividual all 15 arguments are optional and ConectionString is the 14th, before
    // Salutation, whereas AddContact and AddOrganisation end with the connection string.
    // AddContact needs its two references, and AddOrganisation only CompanyName.
    builder.field(u"LastSql", &address::LastSql)
        .field(u"LastError", &address::LastError)
        .method(u"GetInitials", &address::GetInitials, {u"sInput"})
        .method(u"GetSalutationName", &address::GetSalutationName, name_part_params())
        .method(u"GetKnownAsName", &address::GetKnownAsName, name_part_params())
        .method(u"GetLabelName", &address::GetLabelName, name_part_params())
        .method(u"GetFirstWord", &address::GetFirstWord, {u"sWord"})
        .method(
            u"AddIndividual", &address::AddIndividual,
            {optional(u"Title", text), optional(u"Forenames", text), optional(u"Surname", text),
             optional(u"Gender", text), optional(u"DateOfBirth", text), optional(u"Honours", text),
             optional(u"Status", number), optional(u"Comments", text), optional(u"PreviousSurname", text),
             optional(u"Overseas", text), optional(u"ExlcudeDirectMailing", text), optional(u"IndividualType", number),
             optional(u"NINumber", text), optional(u"ConectionString", text), optional(u"Salutation", text)})
        .method(u"AddContact", &address::AddContact,
                {u"organisationRef", u"individualRef", optional(u"DisplayName", text), optional(u"JobTitle", text),
                 optional(u"ContactStatus", number), optional(u"ContactType", number), optional(u"ValidFrom", text),
                 optional(u"ValidTo", text), optional(u"MainContact", text), optional(u"MainOrganisation", text),
                 optional(u"ExcludeDirectM", text), optional(u"Rank", Variant(int16_t{0})),
                 optional(u"connectionString", text)})
        .method(u"AddOrganisation", &address::AddOrganisation,
                {u"CompanyName", optional(u"TradingName", text), optional(u"labelname", text),
                 optional(u"OrganisationType", number), optional(u"OrganisationStatus", number),
                 optional(u"Comments", text), optional(u"Overseas", text), optional(u"HeadOffice", text),
                 optional(u"ExcludeDirectM", text), optional(u"connectionString", text)});
    // The uint8_t makes EditLink's default a Byte, distinct from the Integer and Long zeros above.
    const Variant byte(uint8_t{0}), no(false);
    // Similar methods differ in their positions. CreateContactLinkAddress has no IsInvoiceAddress,
    // so Differentiator is its sixth argument but the seventh for individuals and organisations.
    // UpdateContactAddress takes one key where the other two updates take LocationRef and an
    // optional link reference. AmmendLocation writes out its 24 arguments because its address part
    // has another order: sfMain comes before sfType, and there are no region fields.
    builder
        .method(u"InsertIndividualAddress", &address::InsertIndividualAddress,
                address_field_params({u"individualRef"},
                                     {optional(u"EditLink", byte), optional(u"IsInvoiceAddress", no),
                                      optional(u"Comments", text), optional(u"connectionString", text)}))
        .method(u"InsertContactAddress", &address::InsertContactAddress,
                address_field_params({u"contactRef"}, {optional(u"EditLink", byte), optional(u"Comments", text),
                                                       optional(u"connectionString", text)}))
        .method(u"InsertOrganisationAddress", &address::InsertOrganisationAddress,
                address_field_params({u"organisationRef"},
                                     {optional(u"EditLink", byte), optional(u"IsInvoiceAddress", no),
                                      optional(u"Comments", text), optional(u"connectionString", text)}))
        .method(u"CreateIndividualLinkAddress", &address::CreateIndividualLinkAddress,
                {u"individualRef", u"LocationRef", optional(u"AddressType", number), optional(u"Main", text),
                 optional(u"EditLink", byte), optional(u"IsInvoiceAddress", no), optional(u"Differentiator", text),
                 optional(u"connectionString", text)})
        .method(u"CreateContactLinkAddress", &address::CreateContactLinkAddress,
                {u"contactRef", u"LocationRef", optional(u"AddressType", number), optional(u"Main", text),
                 optional(u"EditLink", byte), optional(u"Differentiator", text), optional(u"connectionString", text)})
        .method(u"CreateOrganisationLinkAddress", &address::CreateOrganisationLinkAddress,
                {u"organisationRef", u"LocationRef", optional(u"AddressType", number), optional(u"Main", text),
                 optional(u"EditLink", byte), optional(u"IsInvoiceAddress", no), optional(u"Differentiator", text),
                 optional(u"connectionString", text)})
        .method(u"UpdateIndividualAddress", &address::UpdateIndividualAddress,
                address_field_params(
                    {u"LocationRef", optional(u"IndLocRef", number)},
                    {optional(u"ValidFrom", text), optional(u"ValidTo", text), optional(u"IsInvoiceAddress", no),
                     optional(u"Comments", text), optional(u"connectionString", text)}))
        .method(
            u"UpdateContactAddress", &address::UpdateContactAddress,
            address_field_params({u"ContLocRef"}, {optional(u"ValidFrom", text), optional(u"ValidTo", text),
                                                   optional(u"Comments", text), optional(u"connectionString", text)}))
        .method(u"UpdateOrganisationAddress", &address::UpdateOrganisationAddress,
                address_field_params(
                    {u"LocationRef", optional(u"OrgLocRef", number)},
                    {optional(u"ValidFrom", text), optional(u"ValidTo", text), optional(u"IsInvoiceAddress", no),
                     optional(u"Comments", text), optional(u"connectionString", text)}))
        .method(u"ChangeLocationOwner", &address::ChangeLocationOwner, {u"LocationRef", u"NewOwnerRef", u"EntityType"})
        .method(u"InvalidateLocation", &address::InvalidateLocation,
                {optional(u"sfIndLocRef", number), optional(u"sfOrgLocRef", number), optional(u"sfContLocRef", number)})
        .method(u"AmmendLocation", &address::AmmendLocation,
                {u"sfEntityType",
                 u"sfSysRef",
                 optional(u"sfEntLocRef", number),
                 optional(u"sfDisplayName", text),
                 optional(u"sfDifferentiator", text),
                 optional(u"sfAddress1", text),
                 optional(u"sfAddress2", text),
                 optional(u"sfAddress3", text),
                 optional(u"sfTown", text),
                 optional(u"sfCounty", text),
                 optional(u"sfPostcode", text),
                 optional(u"sfCountry", text),
                 optional(u"sfCRef", number),
                 optional(u"sfMain", text),
                 optional(u"sfType", number),
                 optional(u"sfValidator", text),
                 optional(u"sfCheckOnly", no),
                 optional(u"sfInvoiceAddress", no),
                 optional(u"sfLinkToIndRef", number),
                 optional(u"sfLinkToOrgRef", number),
                 optional(u"sfLinkToContRef", number),
                 optional(u"OverrideAction", number),
                 optional(u"sfComments", text),
                 optional(u"connectionString", text)});
    // BuildGrabDetails cannot use contact_form_params: it has no mask or Override, and sfNINumber
    // stands between the fax number and the type pairs. sfCountryRef defaults to text here,
    // although CountryRef is a Long in the location methods. oFormValidatorPassed names no default
    // value; if the C++ parameter is an object pointer, leaving it out gives null.
    // InsertTelephoneNumber has contactRef after the connection string, while
    // UpdateTelephoneNumber has no such argument and starts with a required TelephoneRef.
    builder
        .method(u"BuildAddress", &address::BuildAddress,
                {u"detailsbitwise",
                 u"mandatorybitwise",
                 optional(u"sfDisplayName", text),
                 optional(u"sfDifferentiator", text),
                 optional(u"sfAdd1", text),
                 optional(u"sfAdd2", text),
                 optional(u"sfAdd3", text),
                 optional(u"sfTown", text),
                 optional(u"sfCounty", text),
                 optional(u"sfPostcode", text),
                 optional(u"sfCountry", text),
                 optional(u"sfCountryRef", text),
                 optional(u"sfDefaultAddrssType", number),
                 optional(u"sfAddressTypeList", text),
                 optional(u"sfMain", text),
                 optional(u"sfShowMain", flag),
                 optional(u"sfEntityType", text),
                 optional(u"sfSysRef", number),
                 optional(u"sfLocRef", number),
                 optional(u"sfPafPrefix", text),
                 optional(u"sfComments", text),
                 optional(u"connectionString", text),
                 optional(u"oFormValidatorPassed")})
        .method(u"BuildEmail", &address::BuildEmail,
                {optional(u"sfEmail", text), optional(u"Main", flag), optional(u"Readonly", flag),
                 optional(u"sfEmailType", number), optional(u"sfEmailTypeList", text), optional(u"NoMain", flag),
                 optional(u"sfContainsBoolean", flag), optional(u"sfContainsLookupType", text),
                 optional(u"connectionString", text), optional(u"oFormValidatorPassed")})
        .method(u"AddressDropDownList", &address::AddressDropDownList,
                {u"AddressTypes", optional(u"DefaultID", number), optional(u"SelectID", Variant(u"LocType")),
                 optional(u"ContainsBoolean", flag), optional(u"ContainsLookupType", text),
                 optional(u"connectionString", text)})
        .method(u"DisplayAddressName", &address::DisplayAddressName,
                {optional(u"Address1", text), optional(u"Town", text), optional(u"County", text)})
        .method(u"BuildUser", &address::BuildUser,
                contact_form_params(
                    {u"detailsbitwise", u"mandatorybitwise", u"IsUpdate", u"Readonly", optional(u"sfTitle", text),
                     optional(u"sfForename", text), optional(u"sfSurname", text), optional(u"sfDOB", text),
                     optional(u"sfGender", text)},
                    {optional(u"sfNINumber", text), optional(u"sfCustom", flag), optional(u"connectionString", text),
                     optional(u"sSalutation", text), optional(u"sHonours", text),
                     optional(u"iAlternateMandBitwise", small), optional(u"iAlternateViewBitwise", small),
                     optional(u"iAlternateROBitwise", small), optional(u"iEditableIfEmptybitwise", small),
                     optional(u"IsPortal", flag), optional(u"oFormValidatorPassed")}))
        .method(
            u"BuildCompany", &address::BuildCompany,
            contact_form_params(
                {u"detailsbitwise", u"mandatorybitwise", u"IsUpdate", u"Readonly", optional(u"sfCompanyName", text)},
                {optional(u"sfCustom", flag), optional(u"sfParentName", text), optional(u"ParentRef", number),
                 optional(u"sfOrgType", text), optional(u"sfOrgTypeList", text), optional(u"sfOrgTypeRef", number),
                 optional(u"sfOrgSts", text), optional(u"sfOrgStsList", text), optional(u"sfOrgStsRef", number),
                 optional(u"connectionString", text), optional(u"showParent", number), optional(u"iHeadCount", number),
                 optional(u"oFormValidatorPassed")}))
        .method(u"BuildGrabDetails", &address::BuildGrabDetails,
                {u"detailsbitwise",
                 u"emptybitwise",
                 optional(u"sfTitle", text),
                 optional(u"sfForename", text),
                 optional(u"sfSurname", text),
                 optional(u"sfDOB", text),
                 optional(u"sfGender", text),
                 optional(u"sfEmail", text),
                 optional(u"sfTelSTD", text),
                 optional(u"sfTelNo", text),
                 optional(u"sfTelExt", text),
                 optional(u"sfFaxSTD", text),
                 optional(u"sfFaxNo", text),
                 optional(u"sfFaxExt", text),
                 optional(u"sfNINumber", text),
                 optional(u"sfEmailType", number),
                 optional(u"sfEmailTypeList", text),
                 optional(u"sfTelephoneType", number),
                 optional(u"sfTelephoneTypeList", text),
                 optional(u"sfFaxType", number),
                 optional(u"sfFaxTypeList", text),
                 optional(u"connectionString", text),
                 optional(u"sfSalutation", text),
                 optional(u"sfHonours", text),
                 optional(u"detailsbitwise1", small),
                 optional(u"emptybitwise1", small),
                 optional(u"oFormValidatorPassed")})
        .method(u"BuildTelephone", &address::BuildTelephone,
                {u"TelephoneRef", optional(u"IsNew", flag), optional(u"AddType", number), optional(u"IsMain", text),
                 optional(u"sfEmailTypeList", text), optional(u"connectionString", text),
                 optional(u"HTMLNameDifferentiator", text), optional(u"mainTurnOffTickBoxOption", flag),
                 optional(u"oFormValidatorPassed")})
        .method(u"InsertTelephoneNumber", &address::InsertTelephoneNumber,
                {u"TeleType", optional(u"individualRef", number), optional(u"organisationRef", number),
                 optional(u"STD", text), optional(u"Number", text), optional(u"Extension", text),
                 optional(u"Main", text), optional(u"ValidFrom", text), optional(u"ValidTo", text),
                 optional(u"Comments", text), optional(u"connectionString", text), optional(u"contactRef", number)})
        .method(u"UpdateTelephoneNumber", &address::UpdateTelephoneNumber,
                {u"TelephoneRef", u"TeleType", optional(u"individualRef", number), optional(u"organisationRef", number),
                 optional(u"STD", text), optional(u"Number", text), optional(u"Extension", text),
                 optional(u"Main", text), optional(u"ValidFrom", text), optional(u"ValidTo", text),
                 optional(u"Comments", text), optional(u"connectionString", text)});
    // Returning the local by name moves it, so no std::move is needed here; a copy would not
    // compile, because the builder holds a unique_ptr.
    return builder;
}

// Load time stores only the function pointer and the name tamberlo257.address, so the long list
// above costs nothing until the class is first used. An exception thrown while building it is kept
// as a problem of this class, and each attempt to create an object then raises CannotCreateObject.
// The factory makes objects with make_shared and no arguments, so address must stay
// default-constructible.
TAMBERLO257_REGISTER(address, describe_address);

}  // namespace
