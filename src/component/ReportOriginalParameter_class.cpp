// tamberlo257.ReportOriginalParameter: one parameter definition of a report.
#include "component/binder.h"
#include "reports/report_parameter.h"

namespace {

using component::ClassBuilder;
using reports::ReportOriginalParameter;

// All eight members are bound with field, directly to public data, so an assignment passes through
// no setter of the class. A member that comes to need a check on assignment would take a get and
// let pair under the same quoted name, as ReportParameter does for its ParameterName.
ClassBuilder<ReportOriginalParameter> describe() {
    using P = ReportOriginalParameter;
    return std::move(ClassBuilder<P>(u"ReportOriginalParameter")
                         .class_id(u"{610D21F2-F5FD-4F8D-BB25-45BE784868B6}")
                         .field(u"ReportParameterDefinitionRef", &P::ReportParameterDefinitionRef)
                         .field(u"ReportRef", &P::ReportRef)
                         .field(u"ParameterName", &P::ParameterName)
                         .field(u"ParameterPassName", &P::ParameterPassName)
                         .field(u"ParameterDefaultValue", &P::ParameterDefaultValue)
                         .field(u"ParameterValueType", &P::ParameterValueType)
                         .field(u"ParameterOrder", &P::ParameterOrder)
                         .field(u"ParameterPrompt", &P::ParameterPrompt));
}

TAMBERLO257_REGISTER(ReportOriginalParameter, describe);

}  // namespace
