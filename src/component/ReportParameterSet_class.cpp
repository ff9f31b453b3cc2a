// tamberlo257.ReportParameterSet: the parameters of a page instance; set(i) is set.Item(i). Sets
// come only from a page instance's ParameterSet, so the class is not created by name.
#include "component/binder.h"
#include "component/walk_members.h"
#include "reports/report_parameter_set.h"

namespace {

using component::ClassBuilder;
using component::optional;
using reports::ReportParameterSet;

// Describes reports::ReportParameterSet to the late-bound interface by pairing exposed names with
// C++ members and argument names. The binder runs this once, on the class's first use, then serves
// calls from the resulting tables. An empty member name resolves to Item, and for-each goes
// through the enumerate callback.
ClassBuilder<ReportParameterSet> describe() {
    using S = ReportParameterSet;
    // Both add methods take these eight arguments, so one list keeps them in step. Only the last
    // two have defaults, so a call may pass six to eight.
    auto add_params = [] {
        return std::vector<component::Param>{u"theParameterDefRef",
                                             u"theParameterUserDefined",
                                             u"theParameterName",
                                             u"theParameterValue",
                                             u"theParameterPrompt",
                                             u"theParameterDataType",
                                             optional(u"theParameterRef", int16_t{0}),
                                             optional(u"theParameterPublic", false)};
    };
    // The chain yields a reference, and the builder owns its data through a unique_ptr, so it must
    // be moved out.
    return std::move(ClassBuilder<S>(u"ReportParameterSet")
                         .get(u"ParameterCount", &S::ParameterCount)
                         .method(u"LoadReportParameters", &S::LoadReportParameters,
                                 {u"theReportPageInstanceRef", u"theReportRef", u"theUserContext"})
                         .method(u"AddParameter", &S::AddParameter, add_params())
                         .method(u"privAddParameter", &S::privAddParameter, add_params())
                         .method(u"ClearReportParameters", &S::ClearReportParameters)
                         .method(u"Item", &S::Item, {u"vIndex"})
                         .method(u"SaveReportParameters", &S::SaveReportParameters)
                         .default_member(u"Item")
                         .enumerate([](S& s) { return component::walk(s.parameters()); })
                         .not_creatable());
}

// With no registered name, ClassInfo::instance() cuts prog_id down to ReportParameterSet, the
// source given to errors that carry none.
TAMBERLO257_BIND(ReportParameterSet, describe);

}  // namespace
