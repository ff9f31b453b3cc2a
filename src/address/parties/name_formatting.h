// Initials, salutation, known-as and label names of a person. The template names read their
// templates from app_profile; GetKnownAsName and GetFirstWord shorten the caller's variable to its
// first word.
#pragma once

#include <string>

#include "automation/variant.h"

namespace contacts::parties {

std::u16string GetInitials(const std::u16string& sInput);
std::u16string GetSalutationName(const std::u16string& Title, const std::u16string& Surname,
                                 const std::u16string& Forenames, const std::u16string& Honour,
                                 const std::u16string& Initials, const std::u16string& connectionString);
std::u16string GetKnownAsName(const std::u16string& Title, const std::u16string& Surname, std::u16string& Forenames,
                              const std::u16string& Honour, const std::u16string& Initials,
                              const std::u16string& connectionString);
std::u16string GetLabelName(const std::u16string& Title, const std::u16string& Surname, const std::u16string& Forenames,
                            const std::u16string& Honour, const std::u16string& Initials,
                            const std::u16string& connectionString);
std::u16string GetFirstWord(automation::Variant& sWord);

}  // namespace contacts::parties
