// Telephone and fax numbers of individuals, organisations and contacts. An owner has at most one main
// telephone number and one main fax number: storing a number as main ("Y" in any letter case) first
// demotes the owner's other numbers of the same kind. Each call is one transaction; failures reach
// the caller and leave the table as it was.
#pragma once

#include <cstdint>
#include <string>

#include "address/address_context.h"

namespace contacts::telephones {

// The new telephone_ref in decimal.
std::u16string InsertTelephoneNumber(const AddressContext& c, int32_t TeleType, int32_t individualRef,
                                     int32_t organisationRef, const std::u16string& STD, const std::u16string& Number,
                                     const std::u16string& Extension, const std::u16string& Main,
                                     const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                     const std::u16string& Comments, const std::u16string& connectionString,
                                     int32_t contactRef);

// -1 (the numbers) and "Blank" (the texts) keep a column as it is.
void UpdateTelephoneNumber(const AddressContext& c, int32_t TelephoneRef, int32_t TeleType, int32_t individualRef,
                           int32_t organisationRef, const std::u16string& STD, const std::u16string& Number,
                           const std::u16string& Extension, const std::u16string& Main, const std::u16string& ValidFrom,
                           const std::u16string& ValidTo, const std::u16string& Comments,
                           const std::u16string& connectionString);

}  // namespace contacts::telephones
