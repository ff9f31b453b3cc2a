/*
 * Supplies the NewEnum that objects which are not collections inherit, and stops a call on an
 * empty object reference before Invoke.
 */
#include "automation/dispatch.h"

#include "automation/error.h"

namespace automation {

std::unique_ptr<Enumerator> Dispatch::NewEnum() {
    raise(err::NoSuchMember, u"'" + ClassName() + u"' is not a collection", ClassName());
}

Variant call(const Object& object, std::u16string_view member, std::span<Variant> args, CallKind kind) {
    if (!object) raise(err::ObjectNotSet);
    return object->Invoke(member, kind, args);
}

}  // namespace automation
