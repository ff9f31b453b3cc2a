// The address members of the telephones subsystem: each hands the call to its unit.
#include "address/address.h"
#include "address/telephones/telephone_numbers.h"

namespace contacts {

// The new key comes back as text, and a refused insert raises an error, where the party inserts
// give 0. contactRef stands after the connection string, apart from the two owner keys, so take
// care with the argument order: all four keys are plain 32-bit numbers.
std::u16string address::InsertTelephoneNumber(int32_t TeleType, int32_t individualRef, int32_t organisationRef,
                                              const std::u16string& STD, const std::u16string& Number,
                                              const std::u16string& Extension, const std::u16string& Main,
                                              const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                              const std::u16string& Comments, const std::u16string& connectionString,
                                              int32_t contactRef) {
    return telephones::InsertTelephoneNumber(context(), TeleType, individualRef, organisationRef, STD, Number,
                                             Extension, Main, ValidFrom, ValidTo, Comments, connectionString,
                                             contactRef);
}

// There is no contactRef here, so a number's link to its contact stays as the insert stored it.
// The values that mean "keep this column" pass through untouched and are interpreted in the unit.
void address::UpdateTelephoneNumber(int32_t TelephoneRef, int32_t TeleType, int32_t individualRef,
                                    int32_t organisationRef, const std::u16string& STD, const std::u16string& Number,
                                    const std::u16string& Extension, const std::u16string& Main,
                                    const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                    const std::u16string& Comments, const std::u16string& connectionString) {
    telephones::UpdateTelephoneNumber(context(), TelephoneRef, TeleType, individualRef, organisationRef, STD, Number,
                                      Extension, Main, ValidFrom, ValidTo, Comments, connectionString);
}

}  // namespace contacts
