// tamberlo257.ReportPageInstance: one saved page instance with its parameter set and its
// temporary and user-defined parameters.
#include "component/binder.h"
#include "reports/report_page_instance.h"

namespace {

using component::ClassBuilder;
using reports::ReportPageInstance;

// PageName and ReportPageUserContext are get and let pairs: reading calls the getter, assigning
// calls the put_ member under the same quoted name. ReportPageInstanceRef and ParameterSet have no
// let, so this binding offers them for reading only.
ClassBuilder<ReportPageInstance> describe() {
    using P = ReportPageInstance;
    // Temporary and user-defined parameters have parallel groups of four methods each: add, fetch
    // by vIndex, remove by vIndex, and check by vntIndexKey. A change to the arguments of one
    // group usually needs its twin changed too. SavePageInstance takes no arguments, whereas
    // LoadPageInstance needs both the reference and the user context.
    return std::move(
        ClassBuilder<P>(u"ReportPageInstance")
            .class_id(u"{A005ECB2-35C6-4C2E-AFC5-70AA4E2C53F1}")
            .get(u"ReportPageInstanceRef", &P::ReportPageInstanceRef)
            .field(u"ReportRef", &P::ReportRef)
            .get(u"PageName", &P::PageName)
            .let(u"PageName", &P::put_PageName, {u"value"})
            .field(u"PageReportRef", &P::PageReportRef)
            .field(u"PageReportStatus", &P::PageReportStatus)
            .get(u"ParameterSet", &P::ParameterSet)
            .get(u"ReportPageUserContext", &P::ReportPageUserContext)
            .let(u"ReportPageUserContext", &P::put_ReportPageUserContext, {u"value"})
            .method(u"SavePageInstance", &P::SavePageInstance)
            .method(u"LoadPageInstance", &P::LoadPageInstance, {u"thePageInstanceRef", u"theUserContext"})
            .method(u"AddTempParameter", &P::AddTempParameter, {u"theKey", u"theValue"})
            .method(u"AddUserDefinedParameter", &P::AddUserDefinedParameter, {u"theKey", u"theValue"})
            .method(u"PageInstanceTempParameterItem", &P::PageInstanceTempParameterItem, {u"vIndex"})
            .method(u"PageInstanceUserDefinedParameterItem", &P::PageInstanceUserDefinedParameterItem, {u"vIndex"})
            .method(u"RemoveTempParameter", &P::RemoveTempParameter, {u"vIndex"})
            .method(u"RemoveUserDefinedParameter", &P::RemoveUserDefinedParameter, {u"vIndex"})
            .method(u"CheckInstanceTempParameterExists", &P::CheckInstanceTempParameterExists, {u"vntIndexKey"})
            .method(u"CheckInstanceUserDefinedParameterExists", &P::CheckInstanceUserDefinedParameterExists,
                    {u"vntIndexKey"}));
}

TAMBERLO257_REGISTER(ReportPageInstance, describe);

}  // namespace
