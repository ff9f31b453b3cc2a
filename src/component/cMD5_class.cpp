// tamberlo257.cMD5
#include "component/binder.h"
#include "utilities/md5.h"

namespace {

using utilities::cMD5;

// Registers cMD5 with its one method, md5, whose single C++ parameter is described under the
// argument name sMessage.
component::ClassBuilder<cMD5> describe() {
    return std::move(component::ClassBuilder<cMD5>(u"cMD5")
                         .class_id(u"{3E7EFE3E-455F-460F-9F99-99F35D6BC651}")
                         .method(u"md5", &cMD5::md5, {u"sMessage"}));
}

TAMBERLO257_REGISTER(cMD5, describe);

}  // namespace
