// tamberlo257.decrypt
#include "component/binder.h"
#include "utilities/decrypt.h"

namespace {

using utilities::decrypt;

component::ClassBuilder<decrypt> describe() {
    return std::move(component::ClassBuilder<decrypt>(u"decrypt")
                         .method(u"fEncryptString", &decrypt::fEncryptString, {u"sCrypt"})
                         .method(u"fDecryptString", &decrypt::fDecryptString, {u"sCrypt"}));
}

TAMBERLO257_REGISTER(decrypt, describe);

}  // namespace
