// tamberlo257.Codes
#include "component/binder.h"
#include "utilities/codes.h"

namespace {

using utilities::Codes;

// Argument names stand in positional order; the empty braces mark GetCodes as taking none, while
// modCode has the single required argument code.
component::ClassBuilder<Codes> describe() {
    return std::move(component::ClassBuilder<Codes>(u"Codes")
                         .class_id(u"{0648E03D-03F1-4AA8-8A87-DFEC16054356}")
                         .method(u"GetCodes", &Codes::GetCodes, {})
                         .method(u"modCode", &Codes::modCode, {u"code"}));
}

TAMBERLO257_REGISTER(Codes, describe);

}  // namespace
