// The contact-records component: creates people, organisations and contacts, derives their names,
// stores their addresses and telephone numbers, and renders the matching form fragments. One
// instance serves one page; the page settings it inherits live on the thread, not in the instance.
//
// This class is the bound front only: each member hands the call to the unit of its subsystem
// (README.md in this folder says which), together with the object's state as an AddressContext.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "address/address_context.h"
#include "automation/variant.h"
#include "formvalidator/form_validator.h"
#include "shared/page_settings.h"

namespace contacts {

// The context given to the units refers to members of this object, so it must not outlive the
// instance, and what a unit writes through it is visible in these members once the call returns.
// Two instances on one thread share the page settings but keep separate statements, errors and
// script flags, so each would emit the postcode-lookup script with its own first address form.
class address : public shared::PageSettings {
public:
    // The last statement a method built or ran, and the last error or diagnostic it recorded.
    std::u16string LastSql;
    // Stays in the object between calls and can be overwritten by the next one, so copy it, like
    // LastSql, before calling another member if it is still needed.
    std::u16string LastError;

    // Parties (parties/): name formatting and party creation.
    std::u16string GetInitials(const std::u16string& sInput);
    // All the arguments are strings, so the compiler accepts them in any order. Surname comes
    // before Forenames here and in the next two name methods, while AddIndividual takes Forenames
    // first; a call copied from one to the other compiles with the names swapped.
    std::u16string GetSalutationName(const std::u16string& Title, const std::u16string& Surname,
                                     const std::u16string& Forenames, const std::u16string& Honour,
                                     const std::u16string& Initials, const std::u16string& connectionString);
    // Forenames is a non-const reference, so it needs a named string and may hold other text after
    // the call. Keep a copy if the original is still needed, for instance for a later GetLabelName
    // with the same variable.
    std::u16string GetKnownAsName(const std::u16string& Title, const std::u16string& Surname, std::u16string& Forenames,
                                  const std::u16string& Honour, const std::u16string& Initials,
                                  const std::u16string& connectionString);
    // Takes the same arguments in the same order as GetSalutationName, all const, so the caller's
    // strings stay as they were. The connection string is passed on each call and is not
    // remembered from an earlier one as an argument default.
    std::u16string GetLabelName(const std::u16string& Title, const std::u16string& Surname,
                                const std::u16string& Forenames, const std::u16string& Honour,
                                const std::u16string& Initials, const std::u16string& connectionString);
    // The non-const reference binds only to a named Variant, so a literal or a plain string does
    // not compile here. The caller must allow for the Variant holding something else afterwards
    // and pass a copy when the full text is still needed.
    std::u16string GetFirstWord(automation::Variant& sWord);
    // Forenames and Gender are in-out: both need named strings and may be changed. Salutation
    // follows the connection string, which is last in most other members; as both are strings,
    // exchanging them compiles and sends the salutation as the connection. DateOfBirth is text, so
    // its format is not checked at compile time.
    int32_t AddIndividual(const std::u16string& Title, std::u16string& Forenames, const std::u16string& Surname,
                          std::u16string& Gender, const std::u16string& DateOfBirth, const std::u16string& Honours,
                          int32_t Status, const std::u16string& Comments, const std::u16string& PreviousSurname,
                          const std::u16string& Overseas, const std::u16string& ExlcudeDirectMailing,
                          int32_t IndividualType, const std::u16string& NINumber, const std::u16string& ConectionString,
                          const std::u16string& Salutation);
    // The organisation key comes before the individual key, the reverse of the telephone methods,
    // and both are plain integers. MainContact and MainOrganisation are in-out strings. Rank has
    // only 16 bits: a value of 40000 would arrive as -25536, so keep it within -32768 to 32767.
    int32_t AddContact(int32_t organisationRef, int32_t individualRef, const std::u16string& DisplayName,
                       const std::u16string& JobTitle, int32_t ContactStatus, int32_t ContactType,
                       const std::u16string& ValidFrom, const std::u16string& ValidTo, std::u16string& MainContact,
                       std::u16string& MainOrganisation, const std::u16string& ExcludeDirectM, int16_t Rank,
                       const std::u16string& connectionString);
    // OrganisationType comes before OrganisationStatus here, whereas AddIndividual and AddContact
    // take the status before the type. Both are int32_t, so a call modelled on one of those
    // compiles with the two exchanged. No argument is changed for the caller.
    int32_t AddOrganisation(const std::u16string& CompanyName, const std::u16string& TradingName,
                            const std::u16string& labelname, int32_t OrganisationType, int32_t OrganisationStatus,
                            const std::u16string& Comments, const std::u16string& Overseas,
                            const std::u16string& HeadOffice, const std::u16string& ExcludeDirectM,
                            const std::u16string& connectionString);

    // Locations (locations/): store, link, update, hand over and end addresses, and save a posted
    // address form. The insert methods fill in Display, replace Country by its lookup text, leave
    // Main holding the literal they wrote, normalise EditLink to 1 and may set IsInvoiceAddress.
    int32_t InsertIndividualAddress(int32_t individualRef, std::u16string& Display,
                                    const std::u16string& Differentiator, const std::u16string& Address1,
                                    const std::u16string& Address2, const std::u16string& Address3,
                                    const std::u16string& Town, const std::u16string& County,
                                    const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                    int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                    uint8_t& EditLink, bool& IsInvoiceAddress, const std::u16string& Comments,
                                    const std::u16string& connectionString);
    // Contacts have no invoice flag: IsInvoiceAddress is absent here and from the contact link and
    // update calls as well. A call adapted from the individual or organisation form must drop that
    // argument, leaving Comments directly after EditLink.
    int32_t InsertContactAddress(int32_t contactRef, std::u16string& Display, const std::u16string& Differentiator,
                                 const std::u16string& Address1, const std::u16string& Address2,
                                 const std::u16string& Address3, const std::u16string& Town,
                                 const std::u16string& County, const std::u16string& Postcode, std::u16string& Country,
                                 int32_t CountryRef, int32_t AddressType, int32_t Region1, int16_t Region2,
                                 std::u16string& Main, uint8_t& EditLink, const std::u16string& Comments,
                                 const std::u16string& connectionString);
    // The argument list matches InsertIndividualAddress type for type, so only the method name
    // says whose key the first integer is; an individual's key passed here compiles. Give
    // IsInvoiceAddress a value before the call, as the method may leave it alone. Main comes back
    // as a written literal, so reset it before using the same variable for another insert.
    int32_t InsertOrganisationAddress(int32_t organisationRef, std::u16string& Display,
                                      const std::u16string& Differentiator, const std::u16string& Address1,
                                      const std::u16string& Address2, const std::u16string& Address3,
                                      const std::u16string& Town, const std::u16string& County,
                                      const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                      int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                      uint8_t& EditLink, bool& IsInvoiceAddress, const std::u16string& Comments,
                                      const std::u16string& connectionString);
    // Links an owner to a location by key, so LocationRef stands where the inserts take the
    // address texts. EditLink is passed by value here, and the caller's variable keeps its value,
    // while Main and IsInvoiceAddress are still references that may change. The three leading
    // integers are owner, location and type: 12, 340, 5 means owner 12 and location 340.
    int32_t CreateIndividualLinkAddress(int32_t individualRef, int32_t LocationRef, int32_t AddressType,
                                        std::u16string& Main, uint8_t EditLink, bool& IsInvoiceAddress,
                                        const std::u16string& Differentiator, const std::u16string& connectionString);
    // Main is the only argument that can change for the caller. Differentiator comes after Main
    // and EditLink here, not near the front as in the inserts; both it and Main are strings, so
    // check the order when adapting a call.
    int32_t CreateContactLinkAddress(int32_t contactRef, int32_t LocationRef, int32_t AddressType, std::u16string& Main,
                                     uint8_t EditLink, const std::u16string& Differentiator,
                                     const std::u16string& connectionString);
    // Has the same argument types as CreateIndividualLinkAddress, so choosing the wrong one of the
    // two gives no compile error; the first key must be an organisation's. Main must be a named
    // string even when its later value is of no interest.
    int32_t CreateOrganisationLinkAddress(int32_t organisationRef, int32_t LocationRef, int32_t AddressType,
                                          std::u16string& Main, uint8_t EditLink, bool& IsInvoiceAddress,
                                          const std::u16string& Differentiator, const std::u16string& connectionString);
    // Takes two keys, the location's and then the individual's link to it, but no owner key. Both
    // are int32_t, so exchanging them compiles and addresses other rows. Display, Country and Main
    // are in-out, while IsInvoiceAddress is by value, unlike in the insert. The validity dates,
    // which the inserts do not take, are passed as text.
    int32_t UpdateIndividualAddress(int32_t LocationRef, int32_t IndLocRef, std::u16string& Display,
                                    const std::u16string& Differentiator, const std::u16string& Address1,
                                    const std::u16string& Address2, const std::u16string& Address3,
                                    const std::u16string& Town, const std::u16string& County,
                                    const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                    int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                    const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                    bool IsInvoiceAddress, const std::u16string& Comments,
                                    const std::u16string& connectionString);
    // Only the link key is passed; there is no LocationRef as in the other two updates. A call
    // adapted from them must drop the location key as well as IsInvoiceAddress, otherwise the
    // arguments no longer line up.
    int32_t UpdateContactAddress(int32_t ContLocRef, std::u16string& Display, const std::u16string& Differentiator,
                                 const std::u16string& Address1, const std::u16string& Address2,
                                 const std::u16string& Address3, const std::u16string& Town,
                                 const std::u16string& County, const std::u16string& Postcode, std::u16string& Country,
                                 int32_t CountryRef, int32_t AddressType, int32_t Region1, int16_t Region2,
                                 std::u16string& Main, const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                 const std::u16string& Comments, const std::u16string& connectionString);
    // Mirrors UpdateIndividualAddress type for type, with the organisation's link key second. A
    // link key from the individual method is accepted by the compiler, so keep the key and the
    // method of one owner kind together.
    int32_t UpdateOrganisationAddress(int32_t LocationRef, int32_t OrgLocRef, std::u16string& Display,
                                      const std::u16string& Differentiator, const std::u16string& Address1,
                                      const std::u16string& Address2, const std::u16string& Address3,
                                      const std::u16string& Town, const std::u16string& County,
                                      const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                      int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                      const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                      bool IsInvoiceAddress, const std::u16string& Comments,
                                      const std::u16string& connectionString);
    // EntityType says which kind of owner NewOwnerRef is, as the number alone cannot: key 12 may
    // exist for a person and for an organisation. No connection string is taken here or by
    // InvalidateLocation, so the caller cannot choose the database through an argument as in the
    // other location calls.
    bool ChangeLocationOwner(int32_t LocationRef, int32_t NewOwnerRef, const std::u16string& EntityType);
    // The link keys go in the order individual, organisation, contact, the same as the sfLinkTo
    // arguments of AmmendLocation. These are link keys, not location keys. Nothing is returned, so
    // the call itself does not tell the caller whether a row was changed.
    void InvalidateLocation(int32_t sfIndLocRef, int32_t sfOrgLocRef, int32_t sfContLocRef);
    // Saves a posted address form: -1 for missing mandatory fields, 0 for no change, otherwise the
    // owner's link key, which also fills sfEntLocRef when it was 0.
    int32_t AmmendLocation(const std::u16string& sfEntityType, int32_t sfSysRef, int32_t& sfEntLocRef,
                           const std::u16string& sfDisplayName, const std::u16string& sfDifferentiator,
                           const std::u16string& sfAddress1, const std::u16string& sfAddress2,
                           const std::u16string& sfAddress3, const std::u16string& sfTown,
                           const std::u16string& sfCounty, const std::u16string& sfPostcode,
                           const std::u16string& sfCountry, int32_t sfCRef, const std::u16string& sfMain,
                           int32_t sfType, const std::u16string& sfValidator, bool sfCheckOnly, bool sfInvoiceAddress,
                           int32_t sfLinkToIndRef, int32_t sfLinkToOrgRef, int32_t sfLinkToContRef,
                           int32_t OverrideAction, const std::u16string& sfComments,
                           const std::u16string& connectionString);
    // Form builders (builders/). oFormValidatorPassed is the page's FormValidator; BuildAddress
    // fills an empty sfCountryRef with the default country's key.
    std::u16string BuildAddress(int16_t detailsbitwise, int16_t mandatorybitwise, const std::u16string& sfDisplayName,
                                const std::u16string& sfDifferentiator, const std::u16string& sfAdd1,
                                const std::u16string& sfAdd2, const std::u16string& sfAdd3,
                                const std::u16string& sfTown, const std::u16string& sfCounty,
                                const std::u16string& sfPostcode, const std::u16string& sfCountry,
                                std::u16string& sfCountryRef, int32_t sfDefaultAddrssType,
                                const std::u16string& sfAddressTypeList, const std::u16string& sfMain, bool sfShowMain,
                                const std::u16string& sfEntityType, int32_t sfSysRef, int32_t sfLocRef,
                                const std::u16string& sfPafPrefix, const std::u16string& sfComments,
                                const std::u16string& connectionString,
                                const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);
    // Main is a bool here but text in the address and telephone methods. A string literal converts
    // to bool as a non-null pointer, so passing u"0" or u"False" directly compiles and arrives as
    // true. The const on the validator covers only the pointer: the FormValidator itself can still
    // be changed by the call.
    std::u16string BuildEmail(const std::u16string& sfEmail, bool Main, bool Readonly, int32_t sfEmailType,
                              const std::u16string& sfEmailTypeList, bool NoMain, bool sfContainsBoolean,
                              const std::u16string& sfContainsLookupType, const std::u16string& connectionString,
                              const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);
    // Empty when no lookup row matches.
    automation::Variant AddressDropDownList(const std::u16string& AddressTypes, int32_t DefaultID,
                                            const std::u16string& SelectID, bool ContainsBoolean,
                                            const std::u16string& ContainsLookupType,
                                            const std::u16string& connectionString);
    // The only form builder that takes neither a connection string nor a FormValidator. Address2
    // and Address3 are not among its inputs, so two addresses that differ only in those lines give
    // it the same arguments.
    std::u16string DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                      const std::u16string& County);
    // Personal details, company, quick-capture and telephone forms (builders/).
    std::u16string BuildUser(int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate, std::u16string& Readonly,
                             const std::u16string& sfTitle, const std::u16string& sfForename,
                             const std::u16string& sfSurname, const std::u16string& sfDOB,
                             const std::u16string& sfGender, const std::u16string& sfEmail,
                             const std::u16string& sfTelSTD, const std::u16string& sfTelNo,
                             const std::u16string& sfTelExt, const std::u16string& sfFaxSTD,
                             const std::u16string& sfFaxNo, const std::u16string& sfFaxExt, int16_t readonlybitwise,
                             bool Override, int32_t sfEmailType, const std::u16string& sfEmailTypeList,
                             int32_t sfTelephoneType, const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                             const std::u16string& sfFaxTypeList, const std::u16string& sfNINumber, bool sfCustom,
                             const std::u16string& connectionString, std::u16string& sSalutation,
                             const std::u16string& sHonours, int16_t iAlternateMandBitwise,
                             int16_t iAlternateViewBitwise, int16_t iAlternateROBitwise,
                             int16_t iEditableIfEmptybitwise, bool IsPortal,
                             const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);
    // The arguments ending in bitwise are int16_t, so each has room for sixteen flags, and the top
    // one makes the value negative: 32768 arrives as -32768. Readonly is in-out and separate from
    // readonlybitwise. For the organisation type and status the order is text, list, key, while
    // for email, telephone and fax the integer type comes before its list.
    std::u16string BuildCompany(int16_t detailsbitwise, int16_t mandatorybitwise, bool IsUpdate,
                                std::u16string& Readonly, const std::u16string& sfCompanyName,
                                const std::u16string& sfEmail, const std::u16string& sfTelSTD,
                                const std::u16string& sfTelNo, const std::u16string& sfTelExt,
                                const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
                                const std::u16string& sfFaxExt, int16_t readonlybitwise, bool Override,
                                int32_t sfEmailType, const std::u16string& sfEmailTypeList, int32_t sfTelephoneType,
                                const std::u16string& sfTelephoneTypeList, int32_t sfFaxType,
                                const std::u16string& sfFaxTypeList, bool sfCustom, const std::u16string& sfParentName,
                                int32_t ParentRef, const std::u16string& sfOrgType, const std::u16string& sfOrgTypeList,
                                int32_t sfOrgTypeRef, const std::u16string& sfOrgSts,
                                const std::u16string& sfOrgStsList, int32_t sfOrgStsRef,
                                const std::u16string& connectionString, int32_t showParent, int32_t iHeadCount,
                                const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);
    // Returns a Variant, so test what it holds before using it as text. Unlike BuildUser it
    // changes none of its arguments, the salutation included, and it takes sfNINumber straight
    // after the fax parts instead of after the type lists. The second pair of int16_t masks stands
    // far from the first, near the end, and is easily left out of step with it.
    automation::Variant BuildGrabDetails(
        int16_t detailsbitwise, int16_t emptybitwise, const std::u16string& sfTitle, const std::u16string& sfForename,
        const std::u16string& sfSurname, const std::u16string& sfDOB, const std::u16string& sfGender,
        const std::u16string& sfEmail, const std::u16string& sfTelSTD, const std::u16string& sfTelNo,
        const std::u16string& sfTelExt, const std::u16string& sfFaxSTD, const std::u16string& sfFaxNo,
        const std::u16string& sfFaxExt, const std::u16string& sfNINumber, int32_t sfEmailType,
        const std::u16string& sfEmailTypeList, int32_t sfTelephoneType, const std::u16string& sfTelephoneTypeList,
        int32_t sfFaxType, const std::u16string& sfFaxTypeList, const std::u16string& connectionString,
        const std::u16string& sfSalutation, const std::u16string& sfHonours, int16_t detailsbitwise1,
        int16_t emptybitwise1, const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);
    // IsNew is a bool between two integers, and an integer converts to it silently: the arguments
    // 0, 57, 3 compile and mean key 0, new, type 3. IsMain is text here, although BuildEmail takes
    // its Main as a bool.
    std::u16string BuildTelephone(int32_t TelephoneRef, bool IsNew, int32_t AddType, const std::u16string& IsMain,
                                  const std::u16string& sfEmailTypeList, const std::u16string& connectionString,
                                  const std::u16string& HTMLNameDifferentiator, bool mainTurnOffTickBoxOption,
                                  const std::shared_ptr<formvalidator::FormValidator>& oFormValidatorPassed);

    // Telephones (telephones/): telephone and fax numbers with the main-number rule.
    std::u16string InsertTelephoneNumber(int32_t TeleType, int32_t individualRef, int32_t organisationRef,
                                         const std::u16string& STD, const std::u16string& Number,
                                         const std::u16string& Extension, const std::u16string& Main,
                                         const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                         const std::u16string& Comments, const std::u16string& connectionString,
                                         int32_t contactRef);
    // Takes no contactRef, while InsertTelephoneNumber has one after its connection string, so the
    // contact cannot be given here. TelephoneRef comes first, before the type, and all four
    // leading arguments are integers that can be exchanged unnoticed. The number parts are text,
    // which keeps a leading zero such as that of 020. There is no return value, whereas the insert
    // returns a string.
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
