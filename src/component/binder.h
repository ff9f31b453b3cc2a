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
// class alone, never the program at load. The machinery behind the builder is binder_detail.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/enumeration.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "component/binder_detail.h"
#include "component/description.h"

namespace component {

// Describes one class. Build it in the class's describe function, registered with
// TAMBERLO257_REGISTER or TAMBERLO257_BIND.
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
    // The one description of a class's for-each: walk gives its items in order. It serves both
    // ways a page walks the object, new Enumerator(object) and the NewEnum property (an object
    // walked over the same items, taken when the property is read).
    ClassBuilder& enumerate(std::function<std::unique_ptr<automation::Enumerator>(T&)> walk) {
        info_->enumerate = walk;
        return get(u"NewEnum", std::function<Object(T&)>([walk = std::move(walk)](T& self) -> Object {
                       std::vector<Variant> items;
                       std::unique_ptr<automation::Enumerator> items_walk = walk(self);
                       for (Variant item; items_walk->Next(item);) items.push_back(std::move(item));
                       return std::make_shared<automation::Enumeration>(std::move(items));
                   }));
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
