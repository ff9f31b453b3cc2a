/*
 * Gathers the shared module state and this object's own members into one context.
 */
#include "address/address.h"

namespace contacts {

AddressContext address::context() {
    return {shared::module_state(), LastSql, LastError, PafScriptPending};
}

}  // namespace contacts
