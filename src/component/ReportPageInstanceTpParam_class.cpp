// tamberlo257.ReportPageInstanceTpParam: a key/value pair of a page instance's temporary or
// user-defined parameters.
#include "component/binder.h"
#include "reports/report_parameter.h"

namespace {

using component::ClassBuilder;
using reports::ReportPageInstanceTpParam;

ClassBuilder<ReportPageInstanceTpParam> describe() {
    using P = ReportPageInstanceTpParam;
    return std::move(ClassBuilder<P>(u"ReportPageInstanceTpParam")
                         .class_id(u"{BC5F2629-904B-41D6-AE10-35BAD2C4BB16}")
                         .field(u"ParameterKey", &P::ParameterKey)
                         .field(u"ParameterValue", &P::ParameterValue));
}

TAMBERLO257_REGISTER(ReportPageInstanceTpParam, describe);

}  // namespace
