// New identifiers for forms and records.
#pragma once

#include <string>

namespace shared {

// A new random GUID in registry form ("{XXXXXXXX-XXXX-...}"), with every character of remove deleted.
std::u16string NewGuidString(const std::u16string& remove = {});

}  // namespace shared
