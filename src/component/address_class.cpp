// tamberlo257.address: the contact-records component.
#include "address/address.h"
#include "component/binder.h"
#include "component/page_setting_members.h"

namespace component {

namespace {

using contacts::address;

// Optional name parts of the template methods, in interface order.
std::vector<Param> name_part_params() {
    return {optional(u"Title", u""),  optional(u"Surname", u""),  optional(u"Forenames", u""),
            optional(u"Honour", u""), optional(u"Initials", u""), optional(u"connectionString", u"")};
}

ClassBuilder<address> describe_address() {
    ClassBuilder<address> builder(u"address");
    builder.class_id(u"{F8D1E3F3-316D-4975-8E11-4DC84CD4DFF1}");
    page_setting_members(builder);
    page_dictionary_members(builder);
    const Variant text(u""), number(int32_t{0});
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
                 optional(u"ExcludeDirectM", text), optional(u"connectionString", text)})
        .method(u"DisplayAddressName", &address::DisplayAddressName,
                {optional(u"Address1", text), optional(u"Town", text), optional(u"County", text)})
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
    return builder;
}

TAMBERLO257_REGISTER(address, describe_address);

}  // namespace

}  // namespace component
