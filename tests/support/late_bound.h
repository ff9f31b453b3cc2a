// Calls members of the library's classes by name, as a page does, and reads the errors they raise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"

namespace test_support {

using automation::Variant;

// Invokes member of a new tamberlo257.<cls>; args are the caller's variables (by-reference ones change).
inline Variant call_member(std::u16string_view cls, std::u16string_view member, std::vector<Variant>& args) {
    automation::Object o = automation::Factory::instance().create(u"tamberlo257." + std::u16string(cls));
    return o->Invoke(member, automation::CallKind::Method, args);
}

inline Variant call_member(std::u16string_view cls, std::u16string_view member, std::vector<Variant>&& args) {
    return call_member(cls, member, args);
}

struct Failure {
    int number = 0;  // 0: no error was raised
    std::u16string description, source;
};

inline Failure failure_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const automation::Error& e) {
        return {e.number(), e.description(), e.source()};
    }
    return {};
}

// The platform error number an action raises, 0 when it raises none.
inline int error_number_of(const std::function<void()>& action) {
    return failure_of(action).number;
}

inline Failure call_failure(std::u16string_view cls, std::u16string_view member, std::vector<Variant> args) {
    return failure_of([&] { call_member(cls, member, args); });
}

inline bool mentions(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

}  // namespace test_support
