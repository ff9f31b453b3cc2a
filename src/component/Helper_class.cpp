// tamberlo257.Helper
#include "component/binder.h"
#include "utilities/helper.h"

namespace {

using utilities::Helper;

// The quoted names are separate from the C++ member names, so a member of Helper can be renamed
// without changing the name that callers use, provided the pointer here follows.
component::ClassBuilder<Helper> describe() {
    return std::move(component::ClassBuilder<Helper>(u"Helper")
                         .class_id(u"{E216DA5E-BAC1-446F-931B-6794DF119F5B}")
                         .method(u"returnSQLFriendlyString", &Helper::returnSQLFriendlyString, {u"theString"})
                         .method(u"returnDisplayFriendlyStringFromSQL", &Helper::returnDisplayFriendlyStringFromSQL,
                                 {u"theString"}));
}

TAMBERLO257_REGISTER(Helper, describe);

}  // namespace
