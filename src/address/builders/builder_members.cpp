// The address members of the form builders: each hands the call to its unit.
#include "address/address.h"
#include "address/builders/address_name.h"
#include "address/builders/form_builders.h"

namespace contacts {

std::u16string address::BuildAddress(int16_t detailsbitwise, int16_t mandatorybitwise,
                                     const std::u16string& sfDisplayName, const std::u16string& sfDifferentiator,
                                     const std::u16string& sfAdd1, const std::u16string& sfAdd2,
                                     const std::u16string& sfAdd3, const std::u16string& sfTown,
                                     const std::u16string& sfCounty, const std::u16string& sfPostcode,
                                     const std::u16string& sfCountry, std::u16string& sfCountryRef,
                                     int32_t sfDefaultAddrssType, const std::u16string& sfAddressTypeList,
                                     const std::u16string& sfMain, bool sfShowMain, const std::u16string& sfEntityType,
                                     int32_t sfSysRef, int32_t sfLocRef, const std::u16string& sfPafPrefix,
                                     const std::u16string& sfComments, const std::u16string& connectionString,
                                     const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    return builders::BuildAddress(context(), detailsbitwise, mandatorybitwise, sfDisplayName, sfDifferentiator, sfAdd1,
                                  sfAdd2, sfAdd3, sfTown, sfCounty, sfPostcode, sfCountry, sfCountryRef,
                                  sfDefaultAddrssType, sfAddressTypeList, sfMain, sfShowMain, sfEntityType, sfSysRef,
                                  sfLocRef, sfPafPrefix, sfComments, connectionString, oFormValidatorPassed);
}

std::u16string address::BuildEmail(const std::u16string& sfEmail, bool Main, bool Readonly, int32_t sfEmailType,
                                   const std::u16string& sfEmailTypeList, bool NoMain, bool sfContainsBoolean,
                                   const std::u16string& sfContainsLookupType, const std::u16string& connectionString,
                                   const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    return builders::BuildEmail(context(), sfEmail, Main, Readonly, sfEmailType, sfEmailTypeList, NoMain,
                                sfContainsBoolean, sfContainsLookupType, connectionString, oFormValidatorPassed);
}

automation::Variant address::AddressDropDownList(const std::u16string& AddressTypes, int32_t DefaultID,
                                                 const std::u16string& SelectID, bool ContainsBoolean,
                                                 const std::u16string& ContainsLookupType,
                                                 const std::u16string& connectionString) {
    return builders::AddressDropDownList(context(), AddressTypes, DefaultID, SelectID, ContainsBoolean,
                                         ContainsLookupType, connectionString);
}

std::u16string address::DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                           const std::u16string& County) {
    return builders::DisplayAddressName(Address1, Town, County);
}

}  // namespace contacts
