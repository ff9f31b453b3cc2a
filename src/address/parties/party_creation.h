// Party creation. Each operation returns the new key, 0 when the insert failed, and leaves the
// last statement it built in LastSql. AddIndividual may set Gender from the title and leaves
// Forenames holding its first word; AddContact may make MainContact and MainOrganisation "Y".
#pragma once

#include <cstdint>
#include <string>

#include "address/address_context.h"

namespace contacts::parties {

int32_t AddIndividual(const AddressContext& c, const std::u16string& Title, std::u16string& Forenames,
                      const std::u16string& Surname, std::u16string& Gender, const std::u16string& DateOfBirth,
                      const std::u16string& Honours, int32_t Status, const std::u16string& Comments,
                      const std::u16string& PreviousSurname, const std::u16string& Overseas,
                      const std::u16string& ExlcudeDirectMailing, int32_t IndividualType,
                      const std::u16string& NINumber, const std::u16string& ConectionString,
                      const std::u16string& Salutation);
int32_t AddContact(const AddressContext& c, int32_t organisationRef, int32_t individualRef,
                   const std::u16string& DisplayName, const std::u16string& JobTitle, int32_t ContactStatus,
                   int32_t ContactType, const std::u16string& ValidFrom, const std::u16string& ValidTo,
                   std::u16string& MainContact, std::u16string& MainOrganisation, const std::u16string& ExcludeDirectM,
                   int16_t Rank, const std::u16string& connectionString);
int32_t AddOrganisation(const AddressContext& c, const std::u16string& CompanyName, const std::u16string& TradingName,
                        const std::u16string& labelname, int32_t OrganisationType, int32_t OrganisationStatus,
                        const std::u16string& Comments, const std::u16string& Overseas,
                        const std::u16string& HeadOffice, const std::u16string& ExcludeDirectM,
                        const std::u16string& connectionString);

}  // namespace contacts::parties
