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
                         .field(u"ParameterKey", &P::ParameterKey)
                         .field(u"ParameterValue", &P::ParameterValue));
}

TAMBERLO257_REGISTER(ReportPageInstanceTpParam, describe);

}  // namespace
