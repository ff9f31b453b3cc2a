// Conversions with the scripting platform's rules and the English (United Kingdom) regional settings.
#pragma once

#include <optional>
#include <string>

#include "automation/dates.h"
#include "automation/variant.h"

namespace automation {

std::u16string CStr(const Variant& v);
// CStr with Null read as no text instead of error 94.
std::u16string text_or_empty(const Variant& v);
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
double CDbl(const Variant& v);
bool CBool(const Variant& v);
Date CDate(const Variant& v);
uint8_t CByte(const Variant& v);

// The class name for an object, otherwise the names of VarTypeName.
std::u16string TypeName(const Variant& v);
// "Empty", "Null", "Boolean", "Byte", "Integer", "Long", "Double", "Date", "String", "Object", "Error".
std::u16string VarTypeName(VarType t);

// Converts to the given type (Empty and Missing pass unchanged when the target is one of them).
Variant convert_to(const Variant& v, VarType target);

// The platform's IsNumeric: a number, or a text that reads as one.
bool IsNumeric(const Variant& v);
// A text read as a number (blanks around it, sign, thousands separators, decimals, exponent, &H, &O).
std::optional<double> parse_number(std::u16string_view text);

// Text of a double as the platform writes it (15 significant digits, "1E+20").
std::u16string format_double(double d);

}  // namespace automation
