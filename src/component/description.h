// What a class description says, apart from the C++ functions it binds: the class's names, and for
// each member its name, call kind, argument names, defaults and declared types. The binder fills it
// in; check_description finds the mistakes a description can hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace component {

// One argument of a member: its name and, for an optional one, its default.
struct Param {
    Param(const char16_t* n) : name(n) {}
    Param(const char16_t* n, automation::Variant def) : name(n), default_value(std::move(def)) {}
    std::u16string name;
    std::optional<automation::Variant> default_value;
};
inline Param optional(const char16_t* name, automation::Variant def = automation::Variant::missing()) {
    return Param(name, std::move(def));
}

struct MemberDescription {
    std::u16string name;
    automation::CallKind kind;
    std::vector<Param> params;
    // The declared type of each C++ parameter (Empty: any value, Object: an object).
    std::vector<automation::VarType> types;
};

struct ClassDescription {
    std::u16string name;             // "cMD5"
    std::u16string prog_id;          // "tamberlo257.cMD5"
    std::u16string registered_name;  // the name the factory creates it by; empty when not creatable
    std::u16string class_id;         // "{...}", recorded by self-registration
    bool creatable = true;           // false: objects only come from other objects' members
    std::u16string default_member;
    std::vector<MemberDescription> described;
    // "cMD5.md5: ..." for each mistake found; a class with any is not created.
    std::vector<std::u16string> problems;
};

// Appends to d.problems every mistake of the description: member and argument names missing or
// given twice, argument names that do not match the C++ parameters, defaults that do not convert
// to their argument's type, a required argument after an optional one, a default member that is
// not described, a registered name other than the described one, a class registered by name but
// described as not creatable.
void check_description(ClassDescription& d);

// Every class registered or bound so far, as functions giving its checked description.
using DescriptionSource = const ClassDescription& (*)();
std::vector<DescriptionSource>& described_classes();

}  // namespace component
