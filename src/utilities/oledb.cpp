#include "utilities/oledb.h"

#include "utilities/string_cipher.h"

namespace utilities {

namespace {

// A value that holds ";" or starts with "{" would end its attribute early or add others, so it goes in
// braces with "}" doubled, as connection strings quote values. Other values are inserted unchanged.
std::u16string attribute_value(const std::u16string& value) {
    if (value.find(u';') == std::u16string::npos && !value.starts_with(u'{')) return value;
    return u"{" + automation::Replace(value, u"}", u"}}") + u"}";
}

}  // namespace

std::u16string OleDB::fAssembleString(std::u16string& sServerName, std::u16string& sUserID, std::u16string& sPassword,
                                      std::u16string& sDatabase, bool& bEncrypt) {
    // An empty scrambled password stands for an empty password.
    if (bEncrypt && !sPassword.empty()) sPassword = decrypt_with_component_key(sPassword, 2);  // the third argument
    return u"Driver=SQL Server;server=" + attribute_value(sServerName) + u";uid=" + attribute_value(sUserID) +
           u";pwd=" + attribute_value(sPassword) + u";database=" + attribute_value(sDatabase) + u";";
}

}  // namespace utilities
