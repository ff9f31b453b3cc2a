// Binds ordinary typed C++ classes to the late-bound interface. A class description lists each
// member's name, its C++ function and its argument names (with defaults for optional ones); the
// argument types, by-reference flags and result type come from the C++ signature:
//   std::u16string / int16_t / int32_t / bool / double / uint8_t / automation::Date
//       the declared type; each argument is converted to it with the platform's rules
//   automation::Variant   any value, unconverted
//   automation::Object / std::shared_ptr<X>   an object (X a platform object or a bound class)
//   a non-const lvalue reference   by reference: the value after the call is written back
// The registration list is the one place naming arguments and defaults: the C++ functions take no
// default arguments, and errors about an argument name it from the list. A description is built
// and checked when its class is first used (see description.h), so a broken one fails that
// class alone, never the program at load.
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

    // caller: the caller's variable, or nullptr when the argument was left out.
    void bind(Variant* caller, const Variant& fallback, const ArgumentLabel& what) {
        const Variant& source = (caller && !caller->is_missing()) ? *caller : fallback;
        if constexpr (std::is_same_v<D, Variant>) {
            if (by_ref && caller) {
                if (caller->is_missing()) *caller = fallback;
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
            if (source.is_missing())
                automation::raise(automation::err::ArgumentNotOptional, what.text() + u" is not optional");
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
        try {
            return automation::convert_to(v, declared_type<D>());
        } catch (automation::Error& e) {
            e.prefix_description(what.text() + u": ");
            throw;
        }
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

    // The class's description, built from its registration on first use and checked once.
    static const ClassInfo& instance();
};

// Where a class's description comes from: a describe function (TAMBERLO257_REGISTER) or a
// builder handed over whole (register_class with a ClassBuilder).
template <class T>
struct ClassSource {
    static inline ClassBuilder<T> (*describe)() = nullptr;
    static inline std::unique_ptr<ClassInfo<T>> built;
    // The name the factory creates the class by; null for a class bound but not creatable by name,
    // and the described name for a finished builder. Plain pointers, set before any dynamic
    // initialisation can read them.
    static inline const char* registered_name = nullptr;
    static inline bool registered_as_described = false;
};

namespace detail {

inline std::u16string member_label(const std::u16string& class_name, const std::u16string& member) {
    return class_name + u"." + member;
}

// Calls fn(args...) after binding each slot to the caller's variables.
template <class T, class Fn, class... A, size_t... I>
Variant call_with_slots(T& self, Fn&& fn, std::span<Variant> args, const MemberEntry<T>& entry,
                        const std::u16string& class_name, std::index_sequence<I...>) {
    constexpr size_t n = sizeof...(A);
    if (args.size() > n || args.size() < entry.required)
        automation::wrong_argument_count(member_label(class_name, entry.name), args.size(), entry.required, n);
    std::tuple<Slot<A>...> slots;
    static const Variant missing = Variant::missing();
    (std::get<I>(slots).bind(I < args.size() ? &args[I] : nullptr,
                             entry.params[I].default_value ? *entry.params[I].default_value : missing,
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
        return call_with_slots<T, const decltype(fn)&, A...>(self, fn, args, entry, ClassInfo<T>::instance().name,
                                                             std::index_sequence_for<A...>{});
    };
}

}  // namespace detail

// Describes one class. Build it in the class's registration file and hand it to register_class.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(const std::u16string& name) : info_(std::make_unique<ClassInfo<T>>()) {
        info_->name = name;
        info_->prog_id = u"tamberlo257." + name;
    }

    template <class R, class... A>
    ClassBuilder& method(std::u16string name, R (T::*fn)(A...), std::vector<Param> params = {}) {
        return add(CallKind::Method, std::move(name), std::function<R(T&, A...)>(fn), std::move(params));
    }
    template <class R, class... A>
    ClassBuilder& method(std::u16string name, R (T::*fn)(A...) const, std::vector<Param> params = {}) {
        return add(CallKind::Method, std::move(name), std::function<R(T&, A...)>(fn), std::move(params));
    }
    template <class R, class... A>
    ClassBuilder& get(std::u16string name, R (T::*fn)(A...), std::vector<Param> params = {}) {
        return add(CallKind::PropertyGet, std::move(name), std::function<R(T&, A...)>(fn), std::move(params));
    }
    template <class R, class... A>
    ClassBuilder& get(std::u16string name, R (T::*fn)(A...) const, std::vector<Param> params = {}) {
        return add(CallKind::PropertyGet, std::move(name), std::function<R(T&, A...)>(fn), std::move(params));
    }
    // A read-only property made by the binding itself (an enumeration of wrapped objects).
    template <class R>
    ClassBuilder& get(std::u16string name, std::function<R(T&)> fn) {
        return add(CallKind::PropertyGet, std::move(name), std::move(fn), {});
    }
    // The last argument of a property let is the value assigned.
    template <class R, class... A>
    ClassBuilder& let(std::u16string name, R (T::*fn)(A...), std::vector<Param> params) {
        return add(CallKind::PropertyPut, std::move(name), std::function<R(T&, A...)>(fn), std::move(params));
    }
    // A public data member as a read/write property.
    template <class M>
    ClassBuilder& field(std::u16string name, M T::*member) {
        add(CallKind::PropertyGet, name, std::function<M(T&)>([member](T& self) { return self.*member; }), {});
        return add(CallKind::PropertyPut, name,
                   std::function<void(T&, M)>([member](T& self, M value) { self.*member = std::move(value); }),
                   {Param(u"value")});
    }
    // The class's fixed identifier, which `tamberlo257 register` records for its registered name.
    ClassBuilder& class_id(const std::u16string& id) {
        info_->class_id = id;
        return *this;
    }
    ClassBuilder& default_member(const std::u16string& name) {
        info_->default_member = name;
        return *this;
    }
    ClassBuilder& enumerate(std::function<std::unique_ptr<automation::Enumerator>(T&)> fn) {
        info_->enumerate = std::move(fn);
        return *this;
    }
    // Bound for the objects other members hand out, but not created by name.
    ClassBuilder& not_creatable() {
        info_->creatable = false;
        return *this;
    }

    std::unique_ptr<ClassInfo<T>> build() { return std::move(info_); }

private:
    template <class R, class... A>
    ClassBuilder& add(CallKind kind, std::u16string name, std::function<R(T&, A...)> fn, std::vector<Param> params) {
        if (params.size() + 1 == sizeof...(A) && kind == CallKind::PropertyPut) params.emplace_back(u"value");
        // The declared types and the count of C++ parameters go into the description for its check;
        // a member whose names do not match its parameters is described but never bound.
        info_->described.push_back({name, kind, params, {detail::declared_type<std::remove_cvref_t<A>>()...}});
        if (params.size() != sizeof...(A)) return *this;
        auto entry = std::make_unique<MemberEntry<T>>();
        entry->name = name;
        entry->params = std::move(params);
        for (size_t i = 0; i < entry->params.size(); ++i)
            if (!entry->params[i].default_value) entry->required = i + 1;
        entry->invoke = detail::make_invoker<T, R, A...>(std::move(fn));
        auto& slots = info_->members[name];
        auto& slot = kind == CallKind::Method ? slots.method : kind == CallKind::PropertyGet ? slots.get : slots.put;
        if (!slot) slot = entry.get();  // a second description of the name is reported by the check
        info_->entries.push_back(std::move(entry));
        return *this;
    }
    std::unique_ptr<ClassInfo<T>> info_;
};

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
        try {
            return entry->invoke(*impl_, args, *entry);
        } catch (automation::Error& e) {
            if (const auto& position = e.argument(); position && *position < entry->params.size()) {
                e.prefix_description(detail::ArgumentLabel{ci.name, entry->name, entry->params[*position].name}.text() +
                                     u": ");
                e.set_argument(std::nullopt);
            }
            e.set_source_if_empty(ci.prog_id);
            throw;
        }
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
        std::unique_ptr<ClassInfo<T>> built = std::move(ClassSource<T>::built);
        std::u16string failure;
        try {
            if (!built && ClassSource<T>::describe) built = ClassSource<T>::describe().build();
        } catch (const std::exception& e) {
            failure = u"its description failed: " + automation::from_utf8(e.what());
        }
        if (!built) {
            built = std::make_unique<ClassInfo<T>>();
            built->problems.push_back(failure.empty() ? u"a class with no description" : failure);
        }
        if (ClassSource<T>::registered_name)
            built->registered_name = automation::from_utf8(ClassSource<T>::registered_name);
        else if (ClassSource<T>::registered_as_described)
            built->registered_name = built->name;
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

// The object of a bound class around an existing C++ object.
template <class T>
Object wrap(std::shared_ptr<T> impl) {
    if (!impl) return nullptr;
    detail::usable_info<T>();
    return std::make_shared<BoundObject<T>>(std::move(impl));
}

// Registers a class with the factory under "tamberlo257." + its name; describe() gives its
// ClassBuilder, run when the class is first created.
template <class T>
bool register_class(ClassBuilder<T> (*describe)(), const char* name) {
    ClassSource<T>::describe = describe;
    ClassSource<T>::registered_name = name;
    detail::note_class<T>();
    automation::Factory::instance().add(
        u"tamberlo257." + automation::from_utf8(name), [] { return wrap(std::make_shared<T>()); },
        automation::Factory::ClassIdSource([] { return ClassInfo<T>::instance().class_id; }));
    return true;
}
// Registers a class described by a finished builder.
template <class T>
bool register_class(ClassBuilder<T>&& builder) {
    auto info = builder.build();
    std::u16string name = info->name, class_id = info->class_id;
    const bool creatable = info->creatable;
    ClassSource<T>::registered_as_described = creatable;
    ClassSource<T>::built = std::move(info);
    detail::note_class<T>();
    if (creatable)
        automation::Factory::instance().add(
            u"tamberlo257." + name, [] { return wrap(std::make_shared<T>()); }, std::move(class_id));
    return true;
}
template <class T>
bool register_class(ClassBuilder<T>& builder) {
    return register_class(std::move(builder));
}

// Binds a class that is not created by name (the page host's Response, Request, ...): its objects
// come from wrap(); describe() runs when the class is first used.
template <class T>
bool bind_class(ClassBuilder<T> (*describe)()) {
    ClassSource<T>::describe = describe;
    detail::note_class<T>();
    return true;
}

}  // namespace component

// In a class's registration file, with describe() giving the class's ClassBuilder:
//   TAMBERLO257_REGISTER(cMD5, describe);
// The class is created by the name "tamberlo257.cMD5"; describe() runs when it is first used.
#define TAMBERLO257_REGISTER(Type, describe) \
    static const bool tamberlo257_registered_##Type = ::component::register_class<Type>(&describe, #Type)

// The same for a class whose objects the host makes and hands out with wrap(), not created by name:
//   TAMBERLO257_BIND(Response, describe);
#define TAMBERLO257_BIND(Type, describe) \
    static const bool tamberlo257_bound_##Type = ::component::bind_class<Type>(&describe)
