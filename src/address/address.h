// The contact-records component: creates people, organisations and contacts, derives their names,
// stores their addresses and telephone numbers, and renders the matching form fragments. One
// instance serves one page; the page settings it inherits live on the thread, not in the instance.
//
// This class is the bound front only: each member hands the call to the unit of its subsystem
// (README.md in this folder says which), together with the object's state as an AddressContext.
#pragma once

#include <cstdint>
#include <string>

#include "address/address_context.h"
#include "automation/variant.h"
#include "shared/page_settings.h"

namespace contacts {

class address : public shared::PageSettings {
public:
    // The last statement a method built or ran, and the last error or diagnostic it recorded.
    std::u16string LastSql;
    std::u16string LastError;

    // Parties (parties/): name formatting and party creation.
    std::u16string GetInitials(const std::u16string& sInput);
    std::u16string GetSalutationName(const std::u16string& Title, const std::u16string& Surname,
                                     const std::u16string& Forenames, const std::u16string& Honour,
                                     const std::u16string& Initials, const std::u16string& connectionString);
    std::u16string GetKnownAsName(const std::u16string& Title, const std::u16string& Surname, std::u16string& Forenames,
                                  const std::u16string& Honour, const std::u16string& Initials,
                                  const std::u16string& connectionString);
    std::u16string GetLabelName(const std::u16string& Title, const std::u16string& Surname,
                                const std::u16string& Forenames, const std::u16string& Honour,
                                const std::u16string& Initials, const std::u16string& connectionString);
    std::u16string GetFirstWord(automation::Variant& sWord);
    int32_t AddIndividual(const std::u16string& Title, std::u16string& Forenames, const std::u16string& Surname,
                          std::u16string& Gender, const std::u16string& DateOfBirth, const std::u16string& Honours,
                          int32_t Status, const std::u16string& Comments, const std::u16string& PreviousSurname,
                          const std::u16string& Overseas, const std::u16string& ExlcudeDirectMailing,
                          int32_t IndividualType, const std::u16string& NINumber, const std::u16string& ConectionString,
                          const std::u16string& Salutation);
    int32_t AddContact(int32_t organisationRef, int32_t individualRef, const std::u16string& DisplayName,
                       const std::u16string& JobTitle, int32_t ContactStatus, int32_t ContactType,
                       const std::u16string& ValidFrom, const std::u16string& ValidTo, std::u16string& MainContact,
                       std::u16string& MainOrganisation, const std::u16string& ExcludeDirectM, int16_t Rank,
                       const std::u16string& connectionString);
    int32_t AddOrganisation(const std::u16string& CompanyName, const std::u16string& TradingName,
                            const std::u16string& labelname, int32_t OrganisationType, int32_t OrganisationStatus,
                            const std::u16string& Comments, const std::u16string& Overseas,
                            const std::u16string& HeadOffice, const std::u16string& ExcludeDirectM,
                            const std::u16string& connectionString);

    // Form builders (builders/).
    std::u16string DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                      const std::u16string& County);
    // Telephones (telephones/): telephone and fax numbers with the main-number rule.
    std::u16string InsertTelephoneNumber(int32_t TeleType, int32_t individualRef, int32_t organisationRef,
                                         const std::u16string& STD, const std::u16string& Number,
                                         const std::u16string& Extension, const std::u16string& Main,
                                         const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                         const std::u16string& Comments, const std::u16string& connectionString,
                                         int32_t contactRef);
    void UpdateTelephoneNumber(int32_t TelephoneRef, int32_t TeleType, int32_t individualRef, int32_t organisationRef,
                               const std::u16string& STD, const std::u16string& Number, const std::u16string& Extension,
                               const std::u16string& Main, const std::u16string& ValidFrom,
                               const std::u16string& ValidTo, const std::u16string& Comments,
                               const std::u16string& connectionString);

private:
    // The state the units work on, by reference.
    AddressContext context();

    // Whether this instance has still to emit the postcode-lookup script with its first address form.
    bool PafScriptPending = true;
};

}  // namespace contacts
