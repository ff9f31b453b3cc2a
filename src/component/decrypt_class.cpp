// tamberlo257.decrypt
#include "component/binder.h"
#include "utilities/decrypt.h"

namespace {

using utilities::decrypt;

// Registers decrypt with two methods that each take one argument, sCrypt; the chain works on a
// temporary builder, so std::move carries it into the return value.
component::ClassBuilder<decrypt> describe() {
    return std::move(component::ClassBuilder<decrypt>(u"decrypt")
                         .class_id(u"{A50532C1-BDF6-42C7-AB54-5F32DFDACF52}")
                         .method(u"fEncryptString", &decrypt::fEncryptString, {u"sCrypt"})
                         .method(u"fDecryptString", &decrypt::fDecryptString, {u"sCrypt"}));
}

TAMBERLO257_REGISTER(decrypt, describe);

}  // namespace
