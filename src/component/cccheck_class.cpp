// tamberlo257.cccheck
#include "component/binder.h"
#include "utilities/card_check.h"

namespace {

using utilities::cccheck;

// Registers cccheck with one method; its four argument names stand in the order of the C++
// parameters, because the description check pairs them by position.
component::ClassBuilder<cccheck> describe() {
    return std::move(component::ClassBuilder<cccheck>(u"cccheck")
                         .class_id(u"{606D521F-EBF3-49D9-93DF-C84A38A9D332}")
                         .method(u"fCheckCC", &cccheck::fCheckCC, {u"ccnumber", u"cctype", u"Exp_Month", u"Exp_Year"}));
}

TAMBERLO257_REGISTER(cccheck, describe);

}  // namespace
