/*
 * Ties a validator to the page being served. Construction runs Class_Initialize, which starts a
 * new form; OnStartPage later takes the Request object and the page's own path out of the
 * scripting context, and posted reads form fields through that Request. OnStartPage therefore has
 * to come before a call that reads the posted form.
 */
#include "formvalidator/form_validator.h"

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "shared/identifiers.h"
#include "shared/module_state.h"

namespace formvalidator {

FormValidator::FormValidator() {
    Class_Initialize();
}

void FormValidator::Class_Initialize() {
    sFormGuid = shared::NewGuidString(u"{}");
    readonly_.Clear();
    bAcceptNoSecurita = false;
}

void FormValidator::OnStartPage(Object& PassedScriptingContext) {
    context_ = PassedScriptingContext;
    // Cleared before the checks, so that an early return leaves no request or path of an earlier
    // page behind.
    request_ = nullptr;
    page_path_.clear();
    if (!context_) return;
    Variant request = automation::call(context_, u"Request", {}, automation::CallKind::PropertyGet);
    if (!request.is_object()) return;
    request_ = request.as_object();
    Variant args[] = {Variant(u"SCRIPT_NAME")};
    page_path_ = automation::text_or_empty(
        automation::call(request_, u"ServerVariables", args, automation::CallKind::PropertyGet));
}

void FormValidator::Connection(const Variant& sConnectionString) {
    shared::SetSharedConnectionString(automation::CStr(sConnectionString));
}

void FormValidator::Securita(const Variant& iSecuritaLocal) {
    if (automation::IsNumeric(iSecuritaLocal)) securita_ = automation::CLng(iSecuritaLocal);
}

Variant FormValidator::posted(const std::u16string& name) const {
    // Raised rather than returned as Empty, which IsValid would report as an invalid FormGuid.
    if (!request_)
        automation::raise(automation::err::ObjectNotSet,
                          u"FormValidator has no request to read the posted form from (OnStartPage was not called "
                          u"with the page's scripting context)");
    Variant args[] = {Variant(name)};
    return automation::call(request_, u"Form", args, automation::CallKind::PropertyGet);
}

}  // namespace formvalidator
