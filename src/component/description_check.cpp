/*
 * Checks a filled-in class description and writes each mistake as a sentence into its problems
 * list instead of throwing, so one pass reports them together. The class-wide rules run in
 * check_description, which hands each member to check_member, and that tests an optional
 * argument's default by trying the real conversion. Messages are appended without clearing the
 * list, so a second check of the same description repeats them. The list of description sources is
 * also kept here.
 */
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "component/description.h"

namespace component {

namespace {

using automation::equals_ignore_case;
using automation::VarType;

std::u16string kind_name(automation::CallKind kind) {
    switch (kind) {
        case automation::CallKind::Method: return u"a method";
        case automation::CallKind::PropertyGet: return u"a property get";
        case automation::CallKind::PropertyPut: return u"a property let";
    }
    return {};
}

std::u16string count(size_t n) {
    return automation::decimal(static_cast<int64_t>(n));
}

// A default as the description wrote it, for the message.
std::u16string shown(const automation::Variant& v) {
    // Strings are quoted so that an empty or blank default stays visible in the message; a value
    // CStr cannot convert is shown by its type name alone.
    if (v.is_string()) return u"\"" + v.as_string() + u"\"";
    if (v.is_object()) return u"an object";
    std::u16string text = automation::VarTypeName(v.type());
    try {
        text += u" " + automation::CStr(v);
    } catch (const automation::Error&) {
    }
    return text;
}

// The fault of an argument's default, empty when it has none.
std::u16string default_fault(const automation::Variant& def, VarType type) {
    if (type == VarType::Empty) return {};  // any value
    // An object argument may be left absent, so only a value that is present and not an object is
    // a fault.
    if (type == VarType::Object) return def.is_absent() || def.is_object() ? u"" : u"the default is not an object";
    // Tested before the conversion to give a clearer message: a parameter with a declared type
    // cannot stand for a missing argument.
    if (def.is_missing())
        return u"is optional with no default, but its type " + automation::VarTypeName(type) + u" needs one";
    // The converted value is dropped; only whether the conversion raises an error matters.
    try {
        automation::convert_to(def, type);
        return {};
    } catch (const automation::Error& e) {
        return u"the default " + shown(def) + u" is not a " + automation::VarTypeName(type) + u" (" + e.description() +
               u")";
    }
}

void check_member(ClassDescription& d, const MemberDescription& m) {
    const std::u16string label = d.name + u"." + m.name;
    auto problem = [&](const std::u16string& text) { d.problems.push_back(label + u": " + text); };
    if (m.name.empty()) problem(u"a member with no name");
    // A wrong count does not end the check, so the loop below may meet more names than types.
    if (m.params.size() != m.types.size())
        problem(count(m.params.size()) + u" argument names for the " + count(m.types.size()) +
                u" parameters of its C++ function");
    const Param* first_optional = nullptr;
    for (size_t i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        // An unnamed argument is labelled by its position counted from 1, so the third one reads
        // "argument 3".
        const std::u16string argument = u"argument " + (p.name.empty() ? count(i + 1) : p.name);
        if (p.name.empty()) problem(argument + u" has no name");
        // Comparing with earlier arguments only reports each clashing pair once, at the later one.
        for (size_t j = 0; j < i; ++j)
            if (!p.name.empty() && equals_ignore_case(m.params[j].name, p.name)) problem(argument + u" is named twice");
        if (!p.default_value) {
            // For arguments a, b = 1 and c, the message is given for c and names b, the first
            // optional one.
            if (first_optional)
                problem(argument + u" has no default but follows the optional argument " + first_optional->name);
            continue;
        }
        if (!first_optional) first_optional = &p;
        // Keeps the index inside types when there are more names than C++ parameters.
        if (i < m.types.size()) {
            std::u16string fault = default_fault(*p.default_value, m.types[i]);
            if (!fault.empty()) problem(argument + u": " + fault);
        }
    }
}

}  // namespace

void check_description(ClassDescription& d) {
    if (d.name.empty()) d.problems.push_back(u"a class description with no name");
    if (!d.registered_name.empty() && !equals_ignore_case(d.registered_name, d.name))
        d.problems.push_back(d.name + u": registered as tamberlo257." + d.registered_name + u" but described as " +
                             d.name);
    if (!d.registered_name.empty() && !d.creatable)
        d.problems.push_back(d.name +
                             u": described as not creatable but registered by name; bind it with TAMBERLO257_BIND");
    for (size_t i = 0; i < d.described.size(); ++i) {
        const MemberDescription& m = d.described[i];
        check_member(d, m);
        // The call kind must match too, so a property get and a property let may share one name.
        for (size_t j = 0; j < i; ++j)
            if (d.described[j].kind == m.kind && equals_ignore_case(d.described[j].name, m.name))
                d.problems.push_back(d.name + u"." + m.name + u": described twice as " + kind_name(m.kind));
    }
    if (!d.default_member.empty()) {
        bool found = false;
        for (const MemberDescription& m : d.described) found = found || equals_ignore_case(m.name, d.default_member);
        if (!found) d.problems.push_back(d.name + u": the default member " + d.default_member + u" is not described");
    }
}

// The local static is built on the first call, so code running during the static initialisation of
// other source files can already use the list.
std::vector<DescriptionSource>& described_classes() {
    static std::vector<DescriptionSource> classes;
    return classes;
}

}  // namespace component
