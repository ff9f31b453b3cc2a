// The address members of the form builders: each hands the call to its unit.
#include "address/address.h"
#include "address/builders/address_name.h"
#include "address/builders/form_builders.h"

namespace contacts {

// Hands the form over with this object's context(), which is how the lookup script comes out once
// per object: the unit clears PafScriptPending when it writes the script, so a later form built on
// the same object omits it. sfCountryRef is in and out. When it arrives empty and the country-list
// flag (1024) is shown, the unit stores the looked-up UK reference in it, and the caller sees that
// value after the call.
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

// Main, Readonly, NoMain and sfContainsBoolean are plain bools, and the string arguments share one
// type as well, so the compiler cannot detect two of them exchanged. Keep this order identical to
// the unit's when adding a parameter.
std::u16string address::BuildEmail(const std::u16string& sfEmail, bool Main, bool Readonly, int32_t sfEmailType,
                                   const std::u16string& sfEmailTypeList, bool NoMain, bool sfContainsBoolean,
                                   const std::u16string& sfContainsLookupType, const std::u16string& connectionString,
                                   const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    // Nothing is caught or reset around the call: an exception from the unit reaches the caller,
    // and LastSql and LastError are not cleared here beforehand.
    return builders::BuildEmail(context(), sfEmail, Main, Readonly, sfEmailType, sfEmailTypeList, NoMain,
                                sfContainsBoolean, sfContainsLookupType, connectionString, oFormValidatorPassed);
}

// Returns the unit's Variant unchanged instead of forcing it to text, so the caller must convert
// it. type_choice, which calls the same unit directly, does so with text_or_empty before placing
// the list in a cell.
automation::Variant address::AddressDropDownList(const std::u16string& AddressTypes, int32_t DefaultID,
                                                 const std::u16string& SelectID, bool ContainsBoolean,
                                                 const std::u16string& ContainsLookupType,
                                                 const std::u16string& connectionString) {
    // SelectID follows DefaultID here; type_choice fills these two with the field name and the
    // current type's key, so a list for type 3 of LocType is requested with 3, then "LocType".
    return builders::AddressDropDownList(context(), AddressTypes, DefaultID, SelectID, ContainsBoolean,
                                         ContainsLookupType, connectionString);
}

// Works from its three arguments alone. No context() is passed, so the call leaves LastSql,
// LastError and the pending lookup script untouched and needs no connection or validator.
std::u16string address::DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                           const std::u16string& County) {
    // The builders:: qualifier is essential: inside this member the bare name finds the member
    // itself, and with the same three arguments it would call itself without end.
    return builders::DisplayAddressName(Address1, Town, County);
}

// Readonly and sSalutation are non-const references, unlike the other strings, so the unit can
// change the caller's variables through them. Pass them on as they are; a local copy here would
// lose such a change. A caller must supply real string variables for both, since a literal or
// temporary does not bind.
std::u16string address::BuildUser(
    int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate, std::u16string& Readonly,
    const std::u16string& sfTitle, const std::u16string& sfForename, const std::u16string& sfSurname,
    const std::u16string& sfDOB, const std::u16string& sfGender, const std::u16string& sfEmail,
    const std::u16string& sfTelSTD, const std::u16string& sfTelNo, const std::u16string& sfTelExt,
    const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo, const std::u16string& sfFaxExt,
    int16_t readonlybitwise, bool Override, int32_t sfEmailType, const std::u16string& sfEmailTypeList,
    int32_t sfTelephoneType, const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
    const std::u16string& sfFaxTypeList, const std::u16string& sfNINumber, bool sfCustom,
    const std::u16string& connectionString, std::u16string& sSalutation, const std::u16string& sHonours,
    int16_t iAlternateMandBitwise, int16_t iAlternateViewBitwise, int16_t iAlternateROBitwise,
    int16_t iEditableIfEmptybitwise, bool IsPortal,
    const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    // The four iAlternate and iEditableIfEmpty masks sit together after sHonours in the order
    // mandatory, view, read-only, editable-if-empty. All are int16_t, so a changed order would
    // still compile. sfNINumber comes after the fax type list here, whereas BuildGrabDetails takes
    // it before the email type.
    return builders::BuildUser(context(), detailsbitwise, mandatorybitwise, IsUpdate, Readonly, sfTitle, sfForename,
                               sfSurname, sfDOB, sfGender, sfEmail, sfTelSTD, sfTelNo, sfTelExt, sfFaxSTD, sfFaxNo,
                               sfFaxExt, readonlybitwise, Override, sfEmailType, sfEmailTypeList, sfTelephoneType,
                               sfTelephoneTypeList, sfFaxType, sfFaxTypeList, sfNINumber, sfCustom, connectionString,
                               sSalutation, sHonours, iAlternateMandBitwise, iAlternateViewBitwise, iAlternateROBitwise,
                               iEditableIfEmptybitwise, IsPortal, oFormValidatorPassed);
}

// Only Readonly is writable by the unit here; the other strings are const. The contact types come
// as key then list, but the organisation type and status come as text, list, then reference, so
// the two patterns must not be mixed when arguments are added.
std::u16string address::BuildCompany(
    int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate, std::u16string& Readonly,
    const std::u16string& sfCompanyName, const std::u16string& sfEmail, const std::u16string& sfTelSTD,
    const std::u16string& sfTelNo, const std::u16string& sfTelExt, const std::u16string& sfFaxSTD,
    const std::u16string& sfFaxNo, const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override,
    int32_t sfEmailType, const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
    const std::u16string& sfTelephoneTypeList, int32_t sfFaxType, const std::u16string& sfFaxTypeList, bool sfCustom,
    const std::u16string& sfParentName, int32_t ParentRef, const std::u16string& sfOrgType,
    const std::u16string& sfOrgTypeList, int32_t sfOrgTypeRef, const std::u16string& sfOrgSts,
    const std::u16string& sfOrgStsList, int32_t sfOrgStsRef, const std::u16string& connectionString, int32_t showParent,
    int32_t iHeadCount, const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    // showParent and iHeadCount follow the connection string as two int32_t values. showParent is
    // a number, not a bool, and is forwarded without being reduced to 0 or 1.
    return builders::BuildCompany(context(), detailsbitwise, mandatorybitwise, IsUpdate, Readonly, sfCompanyName,
                                  sfEmail, sfTelSTD, sfTelNo, sfTelExt, sfFaxSTD, sfFaxNo, sfFaxExt, readonlybitwise,
                                  Override, sfEmailType, sfEmailTypeList, sfTelephoneType, sfTelephoneTypeList,
                                  sfFaxType, sfFaxTypeList, sfCustom, sfParentName, ParentRef, sfOrgType, sfOrgTypeList,
                                  sfOrgTypeRef, sfOrgSts, sfOrgStsList, sfOrgStsRef, connectionString, showParent,
                                  iHeadCount, oFormValidatorPassed);
}

// The result stays a Variant, as with AddressDropDownList, so it has to be converted before being
// joined to page text. Unlike BuildUser, this takes the salutation as const and has no Readonly
// argument, so none of the caller's strings can be altered through its parameters.
automation::Variant address::BuildGrabDetails(
    int16_t detailsbitwise, int16_t emptybitwise, const std::u16string& sfTitle, const std::u16string& sfForename,
    const std::u16string& sfSurname, const std::u16string& sfDOB, const std::u16string& sfGender,
    const std::u16string& sfEmail, const std::u16string& sfTelSTD, const std::u16string& sfTelNo,
    const std::u16string& sfTelExt, const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
    const std::u16string& sfFaxExt, const std::u16string& sfNINumber, int32_t sfEmailType,
    const std::u16string& sfEmailTypeList, int32_t sfTelephoneType, const std::u16string& sfTelephoneTypeList,
    int32_t sfFaxType, const std::u16string& sfFaxTypeList, const std::u16string& connectionString,
    const std::u16string& sfSalutation, const std::u16string& sfHonours, int16_t detailsbitwise1, int16_t emptybitwise1,
    const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    // Two pairs of masks travel apart: detailsbitwise and emptybitwise lead, while detailsbitwise1
    // and emptybitwise1 come just before the validator. All four are int16_t, so a mix-up between
    // the pairs would compile.
    return builders::BuildGrabDetails(context(), detailsbitwise, emptybitwise, sfTitle, sfForename, sfSurname, sfDOB,
                                      sfGender, sfEmail, sfTelSTD, sfTelNo, sfTelExt, sfFaxSTD, sfFaxNo, sfFaxExt,
                                      sfNINumber, sfEmailType, sfEmailTypeList, sfTelephoneType, sfTelephoneTypeList,
                                      sfFaxType, sfFaxTypeList, connectionString, sfSalutation, sfHonours,
                                      detailsbitwise1, emptybitwise1, oFormValidatorPassed);
}

// IsMain is text here, while BuildEmail takes its main flag as a bool; it is forwarded without
// conversion, so its interpretation is left to the unit. The type list is the parameter called
// sfEmailTypeList.
std::u16string address::BuildTelephone(int32_t TelephoneRef, bool IsNew, int32_t AddType, const std::u16string& IsMain,
                                       const std::u16string& sfEmailTypeList, const std::u16string& connectionString,
                                       const std::u16string& HTMLNameDifferentiator, bool mainTurnOffTickBoxOption,
                                       const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed) {
    // IsNew stands between two int32_t values, and bool and integer convert silently in both
    // directions, so exchanging it with AddType would compile and turn a type key such as 5 into
    // true.
    return builders::BuildTelephone(context(), TelephoneRef, IsNew, AddType, IsMain, sfEmailTypeList, connectionString,
                                    HTMLNameDifferentiator, mainTurnOffTickBoxOption, oFormValidatorPassed);
}

}  // namespace contacts
