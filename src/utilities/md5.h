// The MD5 digest of a text (cMD5).
#pragma once

#include <string>

#include "base/md5.h"

namespace utilities {

class cMD5 {
public:
    std::u16string md5(std::u16string& sMessage) { return base::md5_hex(sMessage); }
};

}  // namespace utilities
