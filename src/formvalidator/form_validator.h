// Protects the read-only and hidden values of a server-rendered form. While the page renders, the
// validator writes the controls and registers each read-only or hidden field with its value;
// Commit stores that list under the form identifier sFormGuid, which the page puts into the form
// (FormGuid), together with the page's path. On the post-back, IsValid compares the posted fields
// with the stored list and refuses a form posted to another page than the one that committed it. The page
// host hands the validator its scripting context (OnStartPage); the posted form is read through
// the context's Request object by late binding.
#pragma once

#include <cstdint>
#include <string>

#include "automation/variant.h"
#include "formvalidator/readonly_list.h"

namespace formvalidator {

using automation::Object;
using automation::Variant;

class FormValidator {
public:
    FormValidator();

    // The form identifier: 36 characters, upper-case hexadecimal with hyphens.
    std::u16string sFormGuid;
    // Validate posted forms even when no security reference was set.
    bool bAcceptNoSecurita = false;

    void OnStartPage(Object& PassedScriptingContext);
    // Starts a new form: a new identifier, an empty list, bAcceptNoSecurita off. The security
    // reference, the scripting context and the connection string stay.
    void Class_Initialize();
    void Connection(const Variant& sConnectionString);
    // A numeric value becomes the security reference; anything else changes nothing.
    void Securita(const Variant& iSecuritaLocal);
    int32_t SecuritaValue() const { return securita_; }

    // Rendering (controls.cpp).
    std::u16string FormGuid() const;
    void Readonly(const std::u16string& sName, const std::u16string& sValue, bool bReadonlyQuery);
    void Remove(const std::u16string& sName, const std::u16string& sValue);
    std::u16string Hidden(const std::u16string& sName, const std::u16string& sId, const std::u16string& sValue);
    std::u16string Control(const std::u16string& sType, const std::u16string& sName, const std::u16string& sId,
                           const std::u16string& sStyle, const Variant& sValue, bool bReadonlyQuery, bool bChecked,
                           const std::u16string& sAdditional);
    // Registers the name and value of hidden-input markup written as name='...' value='...'.
    void ReadOnlyForHidden(const std::u16string& sControl);

    // Storage and checking (commit.cpp, validation.cpp).
    void Commit();
    // sName: a field name to check only that field's rows; on failure, the reason.
    bool IsValid(Variant& sName);
    // Deletes stored forms inserted two or more calendar days ago.
    void ClearData();

    const ReadonlyList& Entries() const { return readonly_; }

private:
    // The posted value of a form field; Empty when the field was not posted.
    Variant posted(const std::u16string& name) const;

    int32_t securita_ = 0;
    ReadonlyList readonly_;
    Object context_, request_;
    // The path of the page this validator serves (the request's SCRIPT_NAME); empty without one. A
    // form is committed with it and is valid only when posted to the same page.
    std::u16string page_path_;
};

}  // namespace formvalidator
