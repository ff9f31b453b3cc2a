// Component information (dllInfo): the file that serves a registered class and that file's version,
// read from the class registry that `tamberlo257 register` writes. Anything missing gives "".
#pragma once

#include <string>

namespace utilities {

class dllInfo {
public:
    std::u16string VersionInfo(std::u16string& sObject);
    std::u16string DllPath(std::u16string& sObject);
};

}  // namespace utilities
