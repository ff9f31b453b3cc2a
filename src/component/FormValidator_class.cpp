// tamberlo257.FormValidator: the form binding and validation class.
#include "component/binder.h"
#include "formvalidator/form_validator.h"

namespace {

using component::ClassBuilder;
using component::optional;
using formvalidator::FormValidator;

// sFormGuid and bAcceptNoSecurita are bound straight to data members, while FormGuid has a getter
// and no let, so this binding gives no way to assign it.
ClassBuilder<FormValidator> describe() {
    // bReadonlyQuery is optional in Readonly, where it defaults to false, but required in Control,
    // where two optional arguments follow it: a Control call with six arguments gets bChecked
    // false and an empty sAdditional. The sName of IsValid is optional too, yet carries no default
    // value here.
    return std::move(
        ClassBuilder<FormValidator>(u"FormValidator")
            .class_id(u"{CF6B6AFF-A573-444E-9B3B-1993CEDB21B1}")
            .field(u"sFormGuid", &FormValidator::sFormGuid)
            .field(u"bAcceptNoSecurita", &FormValidator::bAcceptNoSecurita)
            .method(u"OnStartPage", &FormValidator::OnStartPage, {u"PassedScriptingContext"})
            .method(u"Class_Initialize", &FormValidator::Class_Initialize)
            .method(u"Connection", &FormValidator::Connection, {u"sConnectionString"})
            .method(u"Securita", &FormValidator::Securita, {u"iSecuritaLocal"})
            .get(u"FormGuid", &FormValidator::FormGuid)
            .method(u"Readonly", &FormValidator::Readonly, {u"sName", u"sValue", optional(u"bReadonlyQuery", false)})
            .method(u"Remove", &FormValidator::Remove, {u"sName", u"sValue"})
            .method(u"Hidden", &FormValidator::Hidden, {u"sName", u"sId", u"sValue"})
            .method(u"Control", &FormValidator::Control,
                    {u"sType", u"sName", u"sId", u"sStyle", u"sValue", u"bReadonlyQuery", optional(u"bChecked", false),
                     optional(u"sAdditional", u"")})
            .method(u"ReadOnlyForHidden", &FormValidator::ReadOnlyForHidden, {u"sControl"})
            .method(u"Commit", &FormValidator::Commit)
            .method(u"IsValid", &FormValidator::IsValid, {optional(u"sName")})
            .method(u"ClearData", &FormValidator::ClearData));
}

TAMBERLO257_REGISTER(FormValidator, describe);

}  // namespace
