// tamberlo257.RegEx
#include "component/binder.h"
#include "utilities/reg_ex.h"

namespace {

using utilities::RegEx;

// The names are positional: sPattern is the first argument of TestRegExp and sCheckMe the second,
// and neither has a default.
component::ClassBuilder<RegEx> describe() {
    return std::move(component::ClassBuilder<RegEx>(u"RegEx")
                         .class_id(u"{3A42495F-EE39-48DF-870B-663064781C9F}")
                         .method(u"TestRegExp", &RegEx::TestRegExp, {u"sPattern", u"sCheckMe"}));
}

TAMBERLO257_REGISTER(RegEx, describe);

}  // namespace
