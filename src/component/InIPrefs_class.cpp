// tamberlo257.InIPrefs
#include "component/binder.h"
#include "utilities/ini_prefs.h"

namespace {

using utilities::InIPrefs;

// The section name comes first and inifile last, but the position of inifile shifts: fourth for
// saving and getting an item, third for ProfileDeleteItem, second for ProfileDeleteSection, which
// has no key. The third argument of ProfileGetItem is defaultValue, where ProfileSaveItem has
// lpValue.
component::ClassBuilder<InIPrefs> describe() {
    return std::move(
        component::ClassBuilder<InIPrefs>(u"InIPrefs")
            .class_id(u"{599B3D0C-32E2-475C-8E44-7FD5564418AC}")
            .method(u"ProfileSaveItem", &InIPrefs::ProfileSaveItem,
                    {u"lpSectionName", u"lpKeyName", u"lpValue", u"inifile"})
            .method(u"ProfileGetItem", &InIPrefs::ProfileGetItem,
                    {u"lpSectionName", u"lpKeyName", u"defaultValue", u"inifile"})
            .method(u"ProfileDeleteItem", &InIPrefs::ProfileDeleteItem, {u"lpSectionName", u"lpKeyName", u"inifile"})
            .method(u"ProfileDeleteSection", &InIPrefs::ProfileDeleteSection, {u"lpSectionName", u"inifile"}));
}

TAMBERLO257_REGISTER(InIPrefs, describe);

}  // namespace
