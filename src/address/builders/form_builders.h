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

// The rows of an individual's personal details. Writes back Readonly (normalised, " ReadOnly" when the
// e-mail row is locked) and an empty sSalutation (the computed salutation).
std::u16string BuildUser(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate,
                         std::u16string& Readonly, const std::u16string& sfTitle, const std::u16string& sfForename,
                         const std::u16string& sfSurname, const std::u16string& sfDOB, const std::u16string& sfGender,
                         const std::u16string& sfEmail, const std::u16string& sfTelSTD, const std::u16string& sfTelNo,
                         const std::u16string& sfTelExt, const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
                         const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override, int32_t sfEmailType,
                         const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
                         const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                         const std::u16string& sfFaxTypeList, const std::u16string& sfNINumber, bool sfCustom,
                         const std::u16string& connectionString, std::u16string& sSalutation,
                         const std::u16string& sHonours, int16_t iAlternateMandBitwise, int16_t iAlternateViewBitwise,
                         int16_t iAlternateROBitwise, int16_t iEditableIfEmptybitwise, bool IsPortal,
                         const Validator& oFormValidatorPassed);

// The rows of an organisation's details. Writes back Readonly.
std::u16string BuildCompany(const AddressContext& c, int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate,
                            std::u16string& Readonly, const std::u16string& sfCompanyName,
                            const std::u16string& sfEmail, const std::u16string& sfTelSTD,
                            const std::u16string& sfTelNo, const std::u16string& sfTelExt,
                            const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
                            const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override, int32_t sfEmailType,
                            const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
                            const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                            const std::u16string& sfFaxTypeList, bool sfCustom, const std::u16string& sfParentName,
                            int32_t ParentRef, const std::u16string& sfOrgType, const std::u16string& sfOrgTypeList,
                            int32_t sfOrgTypeRef, const std::u16string& sfOrgSts, const std::u16string& sfOrgStsList,
                            int32_t sfOrgStsRef, const std::u16string& connectionString, int32_t showParent,
                            int32_t iHeadCount, const Validator& oFormValidatorPassed);

// The rows asking for the personal details still missing; Empty when no field is asked for.
automation::Variant BuildGrabDetails(
    const AddressContext& c, int16_t detailsbitwise, int16_t emptybitwise, const std::u16string& sfTitle,
    const std::u16string& sfForename, const std::u16string& sfSurname, const std::u16string& sfDOB,
    const std::u16string& sfGender, const std::u16string& sfEmail, const std::u16string& sfTelSTD,
    const std::u16string& sfTelNo, const std::u16string& sfTelExt, const std::u16string& sfFaxSTD,
    const std::u16string& sfFaxNo, const std::u16string& sfFaxExt, const std::u16string& sfNINumber,
    int32_t sfEmailType, const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
    const std::u16string& sfTelephoneTypeList, int32_t sfFaxType, const std::u16string& sfFaxTypeList,
    const std::u16string& connectionString, const std::u16string& sfSalutation, const std::u16string& sfHonours,
    int16_t detailsbitwise1, int16_t emptybitwise1, const Validator& oFormValidatorPassed);

// A table for editing one telephone or fax number of a party.
std::u16string BuildTelephone(const AddressContext& c, int32_t TelephoneRef, bool IsNew, int32_t AddType,
                              const std::u16string& IsMain, const std::u16string& sfEmailTypeList,
                              const std::u16string& connectionString, const std::u16string& HTMLNameDifferentiator,
                              bool mainTurnOffTickBoxOption, const Validator& oFormValidatorPassed);

}  // namespace contacts::builders
