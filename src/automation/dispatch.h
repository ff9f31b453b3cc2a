// The late-bound interface: members invoked by name (case-insensitive) as method, property get or
// property let, with an argument list whose changed by-reference values are written back in place.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace automation {

enum class CallKind { Method, PropertyGet, PropertyPut };

// What a member name stands for: any combination of a method, a readable and a writable property.
struct MemberFlags {
    bool method = false, get = false, put = false;
    bool exists() const { return method || get || put; }
};

// Walks a collection for for-each.
class Enumerator {
public:
    virtual ~Enumerator() = default;
    // False when the walk is over.
    virtual bool Next(Variant& out) = 0;
};

class Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch() = default;

    // The class name TypeName reports ("cMD5", "Dictionary").
    virtual std::u16string ClassName() const = 0;
    // The interface name: the class name with a leading underscore.
    virtual std::u16string InterfaceName() const { return u"_" + ClassName(); }

    // Invokes a member. An empty name is the default member. For PropertyPut the last argument is
    // the value assigned. Arguments are the caller's variables: a by-reference parameter's value
    // after the call is written back into its element of args.
    virtual Variant Invoke(std::u16string_view member, CallKind kind, std::span<Variant> args) = 0;

    // The enumerator of a collection; error 438 for objects that are not collections.
    virtual std::unique_ptr<Enumerator> NewEnum();

    // What a name (case-insensitive) stands for on this object.
    virtual MemberFlags Member(std::u16string_view member) const = 0;
};

// Convenience for callers in C++: invoke with a list of values.
Variant call(const Object& object, std::u16string_view member, std::span<Variant> args = {},
             CallKind kind = CallKind::Method);

}  // namespace automation
