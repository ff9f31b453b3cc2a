// The address members of the parties subsystem: each hands the call to its unit.
#include "address/address.h"
#include "address/parties/name_formatting.h"
#include "address/parties/party_creation.h"

namespace contacts {

// The first character starts the result, then each blank, dot or hyphen is kept together with the
// character after it: "John Paul" gives "J P" and "mary-ann" gives "M-A". A single word such as
// "john" meets no separator and gives "j" in its own letter case. Input over 32767 characters
// raises Overflow.
std::u16string address::GetInitials(const std::u16string& sInput) {
    return parties::GetInitials(sInput);
}

// The site's "Salutation" template is read from the database on each call. The filled text is
// trimmed at the end, so with the built-in template an empty Title and the Surname "Smith" give
// "Smith" without a leading blank.
std::u16string address::GetSalutationName(const std::u16string& Title, const std::u16string& Surname,
                                          const std::u16string& Forenames, const std::u16string& Honour,
                                          const std::u16string& Initials, const std::u16string& connectionString) {
    return parties::GetSalutationName(Title, Surname, Forenames, Honour, Initials, connectionString);
}

// Forenames is read and then overwritten: the whole text fills <Forenames>, then its first word
// replaces it and fills <Forename1>. After "Mary Ann" the caller's variable holds "Mary", so names
// that need all the forenames must be built before this call.
std::u16string address::GetKnownAsName(const std::u16string& Title, const std::u16string& Surname,
                                       std::u16string& Forenames, const std::u16string& Honour,
                                       const std::u16string& Initials, const std::u16string& connectionString) {
    return parties::GetKnownAsName(Title, Surname, Forenames, Honour, Initials, connectionString);
}

// Uses the "Label" entry but the same built-in template as the salutation, so the two names differ
// only where a site has set one of the entries.
std::u16string address::GetLabelName(const std::u16string& Title, const std::u16string& Surname,
                                     const std::u16string& Forenames, const std::u16string& Honour,
                                     const std::u16string& Initials, const std::u16string& connectionString) {
    return parties::GetLabelName(Title, Surname, Forenames, Honour, Initials, connectionString);
}

// A Null or Empty argument is overwritten with an empty text, so the caller's variable can be used
// as text afterwards. A number keeps its type there and is returned as text.
std::u16string address::GetFirstWord(automation::Variant& sWord) {
    return parties::GetFirstWord(sWord);
}

// Forenames and Gender go on by reference, so what the unit changes lands in the caller's
// variables. Names built from all the forenames must be made first.
int32_t address::AddIndividual(const std::u16string& Title, std::u16string& Forenames, const std::u16string& Surname,
                               std::u16string& Gender, const std::u16string& DateOfBirth, const std::u16string& Honours,
                               int32_t Status, const std::u16string& Comments, const std::u16string& PreviousSurname,
                               const std::u16string& Overseas, const std::u16string& ExlcudeDirectMailing,
                               int32_t IndividualType, const std::u16string& NINumber,
                               const std::u16string& ConectionString, const std::u16string& Salutation) {
    return parties::AddIndividual(context(), Title, Forenames, Surname, Gender, DateOfBirth, Honours, Status, Comments,
                                  PreviousSurname, Overseas, ExlcudeDirectMailing, IndividualType, NINumber,
                                  ConectionString, Salutation);
}

// MainContact and MainOrganisation go on by reference and may come back as "Y"; a caller that
// needs the values it asked for must keep copies.
int32_t address::AddContact(int32_t organisationRef, int32_t individualRef, const std::u16string& DisplayName,
                            const std::u16string& JobTitle, int32_t ContactStatus, int32_t ContactType,
                            const std::u16string& ValidFrom, const std::u16string& ValidTo, std::u16string& MainContact,
                            std::u16string& MainOrganisation, const std::u16string& ExcludeDirectM, int16_t Rank,
                            const std::u16string& connectionString) {
    return parties::AddContact(context(), organisationRef, individualRef, DisplayName, JobTitle, ContactStatus,
                               ContactType, ValidFrom, ValidTo, MainContact, MainOrganisation, ExcludeDirectM, Rank,
                               connectionString);
}

int32_t address::AddOrganisation(const std::u16string& CompanyName, const std::u16string& TradingName,
                                 const std::u16string& labelname, int32_t OrganisationType, int32_t OrganisationStatus,
                                 const std::u16string& Comments, const std::u16string& Overseas,
                                 const std::u16string& HeadOffice, const std::u16string& ExcludeDirectM,
                                 const std::u16string& connectionString) {
    return parties::AddOrganisation(context(), CompanyName, TradingName, labelname, OrganisationType,
                                    OrganisationStatus, Comments, Overseas, HeadOffice, ExcludeDirectM,
                                    connectionString);
}

}  // namespace contacts
