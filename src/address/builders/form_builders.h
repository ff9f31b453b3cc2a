// The form builders of the address component. Each returns HTML table rows for the page to place
// inside its own table, with labels from the text table and read-only and hidden values rendered
// through the page's FormValidator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "address/address_context.h"
#include "automation/variant.h"
#include "formvalidator/form_validator.h"

namespace contacts::builders {

using Validator = std::shared_ptr<formvalidator::FormValidator>;

// The rows of one postal address, with the hidden AddValidate list of its mandatory fields and,
// when the site enables it, the postcode lookup. Fills an empty sfCountryRef with the "UK" key when
// the country list is shown.
std::u16string BuildAddress(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise,
                            const std::u16string& sfDisplayName, const std::u16string& sfDifferentiator,
                            const std::u16string& sfAdd1, const std::u16string& sfAdd2, const std::u16string& sfAdd3,
                            const std::u16string& sfTown, const std::u16string& sfCounty,
                            const std::u16string& sfPostcode, const std::u16string& sfCountry,
                            std::u16string& sfCountryRef, int32_t sfDefaultAddrssType,
                            const std::u16string& sfAddressTypeList, const std::u16string& sfMain, bool sfShowMain,
                            const std::u16string& sfEntityType, int32_t sfSysRef, int32_t sfLocRef,
                            const std::u16string& sfPafPrefix, const std::u16string& sfComments,
                            const std::u16string& connectionString, const Validator& oFormValidatorPassed);

// The rows of one e-mail address: the address, its type and the default-address flag.
std::u16string BuildEmail(const AddressContext& c, const std::u16string& sfEmail, bool Main, bool Readonly,
                          int32_t sfEmailType, const std::u16string& sfEmailTypeList, bool NoMain,
                          bool sfContainsBoolean, const std::u16string& sfContainsLookupType,
                          const std::u16string& connectionString, const Validator& oFormValidatorPassed);

// A select element of the lookup values whose keys AddressTypes lists; Empty when none matches.
automation::Variant AddressDropDownList(const AddressContext& c, const std::u16string& AddressTypes, int32_t DefaultID,
                                        const std::u16string& SelectID, bool ContainsBoolean,
                                        const std::u16string& ContainsLookupType,
                                        const std::u16string& connectionString);

}  // namespace contacts::builders
