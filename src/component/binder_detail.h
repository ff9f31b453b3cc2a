// The binder's machinery: argument slots and conversions, the member tables of a class, the
// late-bound object that calls them, and the description built on a class's first use. Include
// component/binder.h, which describes classes with it; nothing here is called directly.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/platform_members.h"
#include "automation/strings.h"
#include "component/description.h"

namespace component {

using automation::CallKind;
using automation::Object;
using automation::Variant;
using automation::VarType;

template <class T>
class BoundObject;
template <class T>
class ClassBuilder;
template <class T>
struct ClassInfo;
template <class T>
Object wrap(std::shared_ptr<T> impl);

namespace detail {

// Case-insensitive (ASCII) hashing for member names, looked up without allocating.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const noexcept {
        size_t h = 1469598103934665603ull;
        for (char16_t c : s) h = (h ^ static_cast<size_t>(automation::ascii_lower(c))) * 1099511628211ull;
        return h;
    }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
        return automation::ascii_equals_ignore_case(a, b);
    }
};

// Names an argument in error messages: "cMD5.md5: argument sMessage". The text is built only when an
// error is raised, so a call that succeeds allocates nothing for it.
struct ArgumentLabel {
    const std::u16string& class_name;
    const std::u16string& member;
    const std::u16string& argument;
    std::u16string text() const { return class_name + u"." + member + u": argument " + argument; }
};

// Error 449 for a required argument left out or passed as Missing (undefined), worded like the
// binder's other argument errors: "cMD5.md5: argument sMessage: Argument not optional".
[[noreturn]] inline void argument_not_optional(const ArgumentLabel& what) {
    automation::Error error(automation::err::ArgumentNotOptional,
                            automation::standard_description(automation::err::ArgumentNotOptional));
    error.prefix_description(what.text() + u": ");
    throw error;
}

template <class X>
struct is_shared_ptr : std::false_type {};
template <class X>
struct is_shared_ptr<std::shared_ptr<X>> : std::true_type {
    using element = X;
};

// The declared type of a C++ parameter or result type.
template <class D>
constexpr VarType declared_type() {
    if constexpr (std::is_same_v<D, std::u16string>)
        return VarType::String;
    else if constexpr (std::is_same_v<D, bool>)
        return VarType::Boolean;
    else if constexpr (std::is_same_v<D, int16_t>)
        return VarType::Integer;
    else if constexpr (std::is_same_v<D, int32_t>)
        return VarType::Long;
    else if constexpr (std::is_same_v<D, double>)
        return VarType::Double;
    else if constexpr (std::is_same_v<D, uint8_t>)
        return VarType::Byte;
    else if constexpr (std::is_same_v<D, automation::Date>)
        return VarType::Date;
    else if constexpr (is_shared_ptr<D>::value)
        return VarType::Object;
    else if constexpr (std::is_same_v<D, Variant>)
        return VarType::Empty;  // stands for "any"
    else
        static_assert(sizeof(D) == 0, "unsupported parameter type for a bound member");
}

// A shared_ptr<X> from an object argument: a platform object by cast, a bound class by unwrapping.
template <class X>
std::shared_ptr<X> object_as(const Object& o, const ArgumentLabel& what) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<X, automation::Dispatch>) {
        return o;
    } else if constexpr (std::is_base_of_v<automation::Dispatch, X>) {
        if (auto p = std::dynamic_pointer_cast<X>(o)) return p;
    } else {
        if (auto* b = dynamic_cast<BoundObject<X>*>(o.get())) return b->impl();
    }
    automation::raise(automation::err::TypeMismatch,
                      what.text() + u" is an object of the wrong class '" + o->ClassName() + u"'");
}

// Reads an object argument: Empty, Null and Missing stand for no object.
template <class D>
D to_object_param(const Variant& v, const ArgumentLabel& what) {
    using X = typename is_shared_ptr<D>::element;
    if (v.is_object()) return object_as<X>(v.as_object(), what);
    if (v.is_absent()) return nullptr;
    automation::raise(automation::err::TypeMismatch,
                      what.text() + u" must be an object, not a " + automation::VarTypeName(v.type()));
}

// A shared_ptr to a bound (non-Dispatch) class, which a result wraps as an object.
template <class D>
struct is_bound_pointer : std::false_type {};
template <class X>
struct is_bound_pointer<std::shared_ptr<X>> : std::bool_constant<!std::is_base_of_v<automation::Dispatch, X>> {};

template <class R>
Variant to_result(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (is_bound_pointer<D>::value) {
        return wrap(std::forward<R>(r));
    } else {
        return Variant(std::forward<R>(r));
    }
}

// Storage for one argument during a call.
template <class A>
struct Slot {
    using D = std::remove_cvref_t<A>;
    static constexpr bool by_ref = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    std::optional<D> local;
    D* target = nullptr;

    // caller: the caller's variable, or nullptr when the argument was left out; fallback: the
    // argument's default, nullptr for a required argument, which may not be passed as Missing
    // (an object argument excepted: Missing stands for no object).
    void bind(Variant* caller, const Variant* fallback, const ArgumentLabel& what) {
        static const Variant missing = Variant::missing();
        const bool given = caller && !caller->is_missing();
        if (!given && !fallback) {
            if constexpr (!is_shared_ptr<D>::value) argument_not_optional(what);
            fallback = &missing;
        }
        const Variant& source = given ? *caller : *fallback;
        if constexpr (std::is_same_v<D, Variant>) {
            if (by_ref && caller) {
                if (caller->is_missing()) *caller = *fallback;
                target = caller;
            } else {
                local.emplace(source);
                target = &*local;
            }
        } else if constexpr (is_shared_ptr<D>::value) {
            local.emplace(to_object_param<D>(source, what));
            target = &*local;
        } else {
            constexpr VarType want = declared_type<D>();
            if (source.is_missing()) argument_not_optional(what);
            if (by_ref && caller) {
                // Convert the caller's variable in place, so the call works on it directly.
                if (caller->type() != want || caller->is_missing()) {
                    Variant converted = convert(source, what);
                    *caller = std::move(converted);
                }
                target = &std::get<D>(caller->storage());
            } else if (source.type() == want) {
                local.emplace(std::get<D>(source.storage()));
                target = &*local;
            } else {
                local.emplace(std::get<D>(convert(source, what).storage()));
                target = &*local;
            }
        }
    }

    static Variant convert(const Variant& v, const ArgumentLabel& what) {
        return automation::with_context(what, [&] { return automation::convert_to(v, declared_type<D>()); });
    }

    A get() { return static_cast<A>(*target); }
};

}  // namespace detail

// A member of a bound class: what the binder calls for one name and call kind.
template <class T>
struct MemberEntry {
    std::u16string name;
    std::vector<Param> params;
    size_t required = 0;  // the arguments up to the last one without a default
    std::function<Variant(T&, std::span<Variant>, const MemberEntry&)> invoke;
};

template <class T>
struct ClassInfo : ClassDescription {
    std::vector<std::unique_ptr<MemberEntry<T>>> entries;
    struct Slots {
        const MemberEntry<T>* method = nullptr;
        const MemberEntry<T>* get = nullptr;
        const MemberEntry<T>* put = nullptr;
    };
    std::unordered_map<std::u16string, Slots, detail::NameHash, detail::NameEqual> members;
    std::function<std::unique_ptr<automation::Enumerator>(T&)> enumerate;
    // The host's platform objects (Response, Server, ...; bound, neither created by name nor
    // described as a library class handed out by another) take a required argument passed as
    // undefined as they always have, since pages hand them the undefined of an empty result
    // (Server.HTMLEncode(Request.Form("absent"))). The library's classes refuse it with 449.
    bool platform_object = false;

    // The class's description, built from its registration on first use and checked once.
    static const ClassInfo& instance();
};

// Where a class's description comes from: its describe function (TAMBERLO257_REGISTER or
// TAMBERLO257_BIND), run when the class is first used.
template <class T>
struct ClassSource {
    static inline ClassBuilder<T> (*describe)() = nullptr;
    // The name the factory creates the class by; null for a class bound but not creatable by name.
    // Plain pointers, set before any dynamic initialisation can read them.
    static inline const char* registered_name = nullptr;
};

namespace detail {

inline std::u16string member_label(const std::u16string& class_name, const std::u16string& member) {
    return class_name + u"." + member;
}

// Calls fn(args...) after binding each slot to the caller's variables.
template <class T, class Fn, class... A, size_t... I>
Variant call_with_slots(T& self, Fn&& fn, std::span<Variant> args, const MemberEntry<T>& entry,
                        const ClassInfo<T>& info, std::index_sequence<I...>) {
    const std::u16string& class_name = info.name;
    constexpr size_t n = sizeof...(A);
    if (args.size() > n || args.size() < entry.required)
        automation::wrong_argument_count(member_label(class_name, entry.name), args.size(), entry.required, n);
    std::tuple<Slot<A>...> slots;
    static const Variant missing = Variant::missing();
    // A required argument's fallback: none (449 when passed as Missing), or Missing for a platform object.
    [[maybe_unused]] const Variant* required = info.platform_object ? &missing : nullptr;
    (std::get<I>(slots).bind(I < args.size() ? &args[I] : nullptr,
                             entry.params[I].default_value ? &*entry.params[I].default_value : required,
                             ArgumentLabel{class_name, entry.name, entry.params[I].name}),
     ...);
    using R = std::invoke_result_t<Fn, T&, A...>;
    if constexpr (std::is_void_v<R>) {
        fn(self, std::get<I>(slots).get()...);
        return Variant();
    } else {
        return to_result(fn(self, std::get<I>(slots).get()...));
    }
}

template <class T, class R, class... A>
auto make_invoker(std::function<R(T&, A...)> fn) {
    return [fn = std::move(fn)](T& self, std::span<Variant> args, const MemberEntry<T>& entry) -> Variant {
        return call_with_slots<T, const decltype(fn)&, A...>(self, fn, args, entry, ClassInfo<T>::instance(),
                                                             std::index_sequence_for<A...>{});
    };
}

}  // namespace detail

// The late-bound face of one object of a bound class.
template <class T>
class BoundObject final : public automation::Dispatch {
public:
    explicit BoundObject(std::shared_ptr<T> impl) : impl_(std::move(impl)) {}

    const std::shared_ptr<T>& impl() const { return impl_; }
    // A class whose objects name themselves (Request.Form is "Form") gives ClassName() itself.
    std::u16string ClassName() const override {
        if constexpr (requires(const T& t) { t.ClassName(); })
            return impl_->ClassName();
        else
            return info().name;
    }

    automation::MemberFlags Member(std::u16string_view name) const override {
        const auto& members = info().members;
        auto it = members.find(name.empty() ? std::u16string_view(info().default_member) : name);
        if (it == members.end()) return {};
        return {it->second.method != nullptr, it->second.get != nullptr, it->second.put != nullptr};
    }

    Variant Invoke(std::u16string_view name, CallKind kind, std::span<Variant> args) override {
        const ClassInfo<T>& ci = info();
        std::u16string_view wanted = name.empty() ? std::u16string_view(ci.default_member) : name;
        auto it = ci.members.find(wanted);
        const MemberEntry<T>* entry = nullptr;
        if (it != ci.members.end()) {
            const auto& s = it->second;
            // A method may be read like a property and a property read like a method, as the platform allows.
            entry = kind == CallKind::PropertyPut
                        ? s.put
                        : (kind == CallKind::Method ? (s.method ? s.method : s.get) : (s.get ? s.get : s.method));
        }
        if (!entry) {
            std::u16string what = name.empty() ? u"default member" : u"member '" + std::u16string(name) + u"'";
            automation::raise(automation::err::NoSuchMember, ci.name + u" has no " + what, ci.prog_id);
        }
        // An error raised about an argument by its position is worded with the description's names.
        return automation::amending_errors(
            [&] { return entry->invoke(*impl_, args, *entry); },
            [&](automation::Error& e) {
                if (const auto& position = e.argument(); position && *position < entry->params.size()) {
                    const auto& name = entry->params[*position].name;
                    e.prefix_description(detail::ArgumentLabel{ci.name, entry->name, name}.text() + u": ");
                    e.set_argument(std::nullopt);
                }
                e.set_source_if_empty(ci.prog_id);
            });
    }

    std::unique_ptr<automation::Enumerator> NewEnum() override {
        if (!info().enumerate) return Dispatch::NewEnum();
        return info().enumerate(*impl_);
    }

private:
    static const ClassInfo<T>& info() { return ClassInfo<T>::instance(); }
    std::shared_ptr<T> impl_;
};

template <class T>
const ClassInfo<T>& ClassInfo<T>::instance() {
    static const std::unique_ptr<ClassInfo<T>> info = [] {
        std::unique_ptr<ClassInfo<T>> built;
        std::u16string failure;
        try {
            if (ClassSource<T>::describe) built = ClassSource<T>::describe().build();
        } catch (const std::exception& e) {
            failure = u"its description failed: " + automation::from_utf8(e.what());
        }
        if (!built) {
            built = std::make_unique<ClassInfo<T>>();
            built->problems.push_back(failure.empty() ? u"a class with no description" : failure);
        }
        built->platform_object = !ClassSource<T>::registered_name && built->creatable;
        if (ClassSource<T>::registered_name)
            built->registered_name = automation::from_utf8(ClassSource<T>::registered_name);
        else
            built->prog_id = built->name;  // a platform object: its errors come from "Response", ...
        check_description(*built);
        return built;
    }();
    return *info;
}

namespace detail {

// Error 429 for a class whose description failed its check, naming the first fault.
template <class T>
const ClassInfo<T>& usable_info() {
    const ClassInfo<T>& info = ClassInfo<T>::instance();
    if (!info.problems.empty())
        automation::raise(automation::err::CannotCreateObject,
                          info.prog_id + u": the class description is broken: " + info.problems.front(), info.prog_id);
    return info;
}

template <class T>
const ClassDescription& description_of() {
    return ClassInfo<T>::instance();
}

// Keeps the description's source and lists the class for the description check.
template <class T>
void note_class() {
    static const bool listed = (described_classes().push_back(&description_of<T>), true);
    (void)listed;
}

}  // namespace detail

}  // namespace component
