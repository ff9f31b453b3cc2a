// Settings files for pages (InIPrefs): private-profile reads and writes. Sections and keys compare
// without regard to case; texts are stored in Windows-1252 ("?" for characters without a form); a file
// named without a directory lives in the settings folder (the SettingsFolder setting, default var/).
// No failure is reported: an unreadable or unwritable file reads as empty and is not written.
#pragma once

#include <string>

namespace utilities {

class InIPrefs {
public:
    void ProfileSaveItem(std::u16string& lpSectionName, std::u16string& lpKeyName, std::u16string& lpValue,
                         std::u16string& inifile);
    std::u16string ProfileGetItem(std::u16string& lpSectionName, std::u16string& lpKeyName,
                                  std::u16string& defaultValue, std::u16string& inifile);
    void ProfileDeleteItem(std::u16string& lpSectionName, std::u16string& lpKeyName, std::u16string& inifile);
    void ProfileDeleteSection(std::u16string& lpSectionName, std::u16string& inifile);
};

}  // namespace utilities
