// Late-bound access to the report objects, as a page has it.
#pragma once

#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/factory.h"
#include "component/binder.h"

namespace report_test {

using automation::CallKind;
using automation::Object;
using automation::Variant;

// The class name follows one fixed prefix, so make(u"Report") asks the factory for
// "tamberlo257.Report".
inline Object make(std::u16string_view cls) {
    return automation::Factory::instance().create(u"tamberlo257." + std::u16string(cls));
}
inline Variant invoke(const Object& o, std::u16string_view member, std::vector<Variant> args = {}) {
    return automation::call(o, member, args, CallKind::Method);
}
inline Variant get(const Object& o, std::u16string_view member, std::vector<Variant> args = {}) {
    return automation::call(o, member, args, CallKind::PropertyGet);
}
inline void put(const Object& o, std::u16string_view member, Variant value) {
    std::vector<Variant> args{std::move(value)};
    automation::call(o, member, args, CallKind::PropertyPut);
}
// Gives a null pointer when the value holds no object, so a caller that passes the result straight
// on must know that the member returns one.
inline Object object(const Variant& v) {
    return v.is_object() ? v.as_object() : nullptr;
}

// The C++ object behind a bound object, to compare identities.
template <class X>
std::shared_ptr<X> impl_of(const Object& o) {
    // Null when o is null or is bound to another class than X, so X must be the class behind the
    // object.
    auto* bound = dynamic_cast<component::BoundObject<X>*>(o.get());
    return bound ? bound->impl() : nullptr;
}

// The values for-each visits.
inline std::vector<Variant> walk(const Object& o) {
    std::vector<Variant> seen;
    auto e = o->NewEnum();
    // Next fills v and returns false at the end; o is used unchecked and must not be null.
    for (Variant v; e->Next(v);) seen.push_back(v);
    return seen;
}

}  // namespace report_test
