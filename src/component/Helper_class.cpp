// tamberlo257.Helper
#include "component/binder.h"
#include "utilities/helper.h"

namespace {

using utilities::Helper;

component::ClassBuilder<Helper> describe() {
    return std::move(component::ClassBuilder<Helper>(u"Helper")
                         .method(u"returnSQLFriendlyString", &Helper::returnSQLFriendlyString, {u"theString"})
                         .method(u"returnDisplayFriendlyStringFromSQL", &Helper::returnDisplayFriendlyStringFromSQL,
                                 {u"theString"}));
}

TAMBERLO257_REGISTER(Helper, describe);

}  // namespace
