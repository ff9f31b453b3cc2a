// tamberlo257.cccheck
#include "component/binder.h"
#include "utilities/card_check.h"

namespace {

using utilities::cccheck;

component::ClassBuilder<cccheck> describe() {
    return std::move(component::ClassBuilder<cccheck>(u"cccheck")
                         .method(u"fCheckCC", &cccheck::fCheckCC, {u"ccnumber", u"cctype", u"Exp_Month", u"Exp_Year"}));
}

TAMBERLO257_REGISTER(cccheck, describe);

}  // namespace
