// tamberlo257.Report: a report with its page instances; for-each walks the page instances, and
// report(i) is report.PageInstanceItem(i).
#include "component/binder.h"
#include "component/walk_members.h"
#include "reports/report.h"

namespace {

using component::ClassBuilder;
using component::optional;
using reports::Report;

// Describes reports::Report to the late-bound interface and registers it for creation by name.
// Registration at load stores only a pointer to describe(); the first use runs it and builds the
// member tables. Calls then find their entry by name and call kind, and bind arguments by
// position.
ClassBuilder<Report> describe() {
    const automation::Variant text(u""), none(int16_t{0});
    // Names under field() can be read and assigned, while those under get() have no put entry, so
    // assigning ReportFileNameOld raises NoSuchMember. LoadReport takes one to three arguments, as
    // only theReportRef lacks a default.
    return std::move(
        ClassBuilder<Report>(u"Report")
            .class_id(u"{EE3B8A31-0960-4418-888E-D732C50EB9DF}")
            .get(u"Report_REF", &Report::Report_REF)
            .field(u"ReportName", &Report::ReportName)
            .get(u"ReportFileNameOld", &Report::ReportFileNameOld)
            .get(u"ReportFileNameNew", &Report::ReportFileNameNew)
            .field(u"ReportStatus", &Report::ReportStatus)
            .get(u"PageInstanceCount", &Report::PageInstanceCount)
            .field(u"ReportUserContext", &Report::ReportUserContext)
            .get(u"OriginalParameterCount", &Report::OriginalParameterCount)
            .method(u"OriginalParameterItem", &Report::OriginalParameterItem, {u"vIndex"})
            .method(u"CurrentPageInstance", &Report::CurrentPageInstance)
            .method(u"SetupReportToRender", &Report::SetupReportToRender,
                    {u"theReportRef", u"theReportPageRef", optional(u"strConnectionString", text)})
            .method(u"ReportRenderURL", &Report::ReportRenderURL,
                    {u"theGlobalHashKey", optional(u"ReportPageInstanceRef", none)})
            .method(u"PageInstanceItem", &Report::PageInstanceItem, {u"vIndex"})
            .method(u"LoadReport", &Report::LoadReport,
                    {u"theReportRef", optional(u"theUserContext", text), optional(u"theConnectionString", text)})
            .method(u"CreateNewPageInstance", &Report::CreateNewPageInstance,
                    {u"theReportRef", u"thePageName", optional(u"theUserContext", text),
                     optional(u"theConnectionString", text)})
            .method(u"SaveReport", &Report::SaveReport)
            .default_member(u"PageInstanceItem")
            .enumerate([](Report& r) { return component::walk(r.page_instances()); }));
}

// The macro pastes the type into a variable name, so it needs the unqualified Report from the
// using declaration.
TAMBERLO257_REGISTER(Report, describe);

}  // namespace
