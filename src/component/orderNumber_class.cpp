// tamberlo257.orderNumber
#include "component/binder.h"
#include "utilities/order_number.h"

namespace {

using utilities::orderNumber;

// Registers orderNumber with one method that takes no arguments; the empty name list must agree
// with a C++ function of no parameters.
component::ClassBuilder<orderNumber> describe() {
    return std::move(component::ClassBuilder<orderNumber>(u"orderNumber")
                         .class_id(u"{F3CA35F5-FB06-44E4-B3EE-BDC32877CE32}")
                         .method(u"GetOrderId", &orderNumber::GetOrderId, {}));
}

TAMBERLO257_REGISTER(orderNumber, describe);

}  // namespace
