// Assembles a SQL Server connection string, optionally from a password scrambled by decrypt (OleDB).
#pragma once

#include <string>

namespace utilities {

class OleDB {
public:
    // With bEncrypt, sPassword is first replaced, in the caller's variable too, by its plain form.
    std::u16string fAssembleString(std::u16string& sServerName, std::u16string& sUserID, std::u16string& sPassword,
                                   std::u16string& sDatabase, bool& bEncrypt);
};

}  // namespace utilities
