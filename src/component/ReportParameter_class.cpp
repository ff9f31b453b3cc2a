// tamberlo257.ReportParameter: one parameter of a page instance.
#include "component/binder.h"
#include "reports/report_parameter.h"

namespace {

using component::ClassBuilder;
using reports::ReportParameter;

// Nine members are plain fields and six are get and let pairs, so assigning one of the six runs a
// put_ member while the fields are written directly.
ClassBuilder<ReportParameter> describe() {
    using P = ReportParameter;
    // Each pair must use the same quoted name twice, or reading and assigning would land on two
    // different scripted members. The ParameterDef names are members of their own next to the
    // similar ones without Def: ParameterName and ParameterDefName have separate accessors, as do
    // ParameterPrompt and ParameterDefPrompt, so setting one calls nothing bound to the other.
    return std::move(ClassBuilder<P>(u"ReportParameter")
                         .class_id(u"{5DD8445C-AADD-40EF-80E2-A88BAA56CC7A}")
                         .field(u"ParameterRef", &P::ParameterRef)
                         .field(u"ParameterDefinitionRef", &P::ParameterDefinitionRef)
                         .field(u"ParameterUserDefined", &P::ParameterUserDefined)
                         .get(u"ParameterName", &P::ParameterName)
                         .let(u"ParameterName", &P::put_ParameterName, {u"value"})
                         .get(u"ParameterValue", &P::ParameterValue)
                         .let(u"ParameterValue", &P::put_ParameterValue, {u"value"})
                         .field(u"ParameterDataType", &P::ParameterDataType)
                         .get(u"ParameterPrompt", &P::ParameterPrompt)
                         .let(u"ParameterPrompt", &P::put_ParameterPrompt, {u"value"})
                         .field(u"ParameterDefPassName", &P::ParameterDefPassName)
                         .get(u"ParameterDefName", &P::ParameterDefName)
                         .let(u"ParameterDefName", &P::put_ParameterDefName, {u"value"})
                         .field(u"ParameterDefDefaultValue", &P::ParameterDefDefaultValue)
                         .field(u"ParameterDefValueType", &P::ParameterDefValueType)
                         .field(u"ParameterDefOrder", &P::ParameterDefOrder)
                         .get(u"ParameterDefPrompt", &P::ParameterDefPrompt)
                         .let(u"ParameterDefPrompt", &P::put_ParameterDefPrompt, {u"value"})
                         .get(u"ParameterUserContext", &P::ParameterUserContext)
                         .let(u"ParameterUserContext", &P::put_ParameterUserContext, {u"value"})
                         .field(u"ParameterPublic", &P::ParameterPublic));
}

// Unlike ReportParameterSet, this class has a class_id and no not_creatable mark, so it goes
// through the registering macro.
TAMBERLO257_REGISTER(ReportParameter, describe);

}  // namespace
