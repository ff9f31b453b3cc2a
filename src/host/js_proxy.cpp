// The proxy that stands for an automation object on a page: its traps, its method functions and
// its conversions to text and numbers.
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "automation/convert.h"
#include "host/js_bridge_parts.h"
#include "host/js_strings.h"

namespace host::js {

namespace {

// What a property name stands for on the objects of one class. A class's members are fixed (Member
// answers alike for every object of a class), so each name is converted and looked up once per class
// and thread, not at every access. Entries live as long as the thread, so method functions of the
// thread's heap may point at them.
struct MemberName {
    automation::MemberFlags flags;
    std::u16string name;
    mutable int method_index = -1;  // in method_members(), once a method function stands for it
};

// The members method functions stand for: a method function carries its member's index as its
// magic (a 16-bit number), read at each call without a property lookup.
std::vector<const MemberName*>& method_members() {
    thread_local std::vector<const MemberName*> members;
    return members;
}
constexpr size_t kMostMethodMembers = 32767;
// Names kept per class and thread; a class's own members are always kept.
constexpr size_t kMostNamesPerClass = 4096;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

const MemberName& member_name(duk_context* ctx, const automation::Dispatch& object, duk_idx_t key) {
    using Names = std::unordered_map<std::string, MemberName, NameHash, std::equal_to<>>;
    thread_local std::unordered_map<std::type_index, Names> classes;
    duk_size_t length = 0;
    const char* text = duk_get_lstring(ctx, key, &length);
    std::string_view engine_name(text ? text : "", length);
    Names& names = classes[std::type_index(typeid(object))];
    auto found = names.find(engine_name);
    if (found != names.end()) return found->second;
    MemberName entry;
    entry.name = from_engine(engine_name);
    entry.flags = object.Member(entry.name);
    // Names a class does not have are kept only up to a bound: a page looking up names from its
    // input (obj[Request.Form(...)]) must not grow the thread's table without end. Past it, such a
    // name is answered from one place, valid until the next look-up.
    if (!entry.flags.exists() && names.size() >= kMostNamesPerClass) {
        thread_local MemberName unknown;
        unknown = std::move(entry);
        return unknown;
    }
    return names.emplace(std::string(engine_name), std::move(entry)).first->second;
}

// Arguments of a call: Refs by reference, undefined as an omitted argument.
struct Arguments {
    std::vector<Variant> values;
    std::vector<duk_idx_t> refs;
};

Arguments read_arguments(duk_context* ctx) {
    Arguments a;
    duk_idx_t count = duk_get_top(ctx);
    a.values.reserve(static_cast<size_t>(count));
    for (duk_idx_t i = 0; i < count; ++i) {
        if (duk_is_undefined(ctx, i)) {
            a.values.push_back(Variant::missing());
        } else if (is_ref(ctx, i)) {
            a.values.push_back(ref_value(ctx, i));
            a.refs.push_back(i);
        } else {
            a.values.push_back(to_variant(ctx, i));
        }
    }
    return a;
}

void write_back(duk_context* ctx, const Arguments& a) {
    for (duk_idx_t i : a.refs) {
        push_variant(ctx, a.values[static_cast<size_t>(i)]);
        duk_put_prop_string(ctx, i, "value");
    }
}

duk_ret_t invoke_and_push(duk_context* ctx, const Object& object, std::u16string_view member) {
    Arguments a = read_arguments(ctx);
    Variant result = object->Invoke(member, CallKind::Method, a.values);
    write_back(ctx, a);
    push_variant(ctx, result);
    return 1;
}

// obj.Method(...): the function the get trap hands out for a method.
duk_ret_t call_method(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        duk_push_current_function(ctx);
        get_hidden(ctx, -1, kMethodTarget);
        Object object = live_object(ctx, -1, kObject);
        duk_pop(ctx);
        const MemberName* member = nullptr;
        if (const duk_int_t index = duk_get_current_magic(ctx); index >= 0) {
            member = method_members()[static_cast<size_t>(index)];
        } else {
            get_hidden(ctx, -1, kMethodName);
            member = static_cast<const MemberName*>(duk_get_pointer(ctx, -1));
            duk_pop(ctx);
        }
        duk_pop(ctx);
        return invoke_and_push(ctx, object, member->name);
    });
}

// obj(...): the default member; with no arguments and no default member, the object itself.
duk_ret_t call_default(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        duk_push_current_function(ctx);
        Object object = live_object(ctx, -1, kObject);
        duk_pop(ctx);
        if (duk_get_top(ctx) == 0 && !object->Member(u"").exists()) {
            push_variant(ctx, object);
            return 1;
        }
        return invoke_and_push(ctx, object, u"");
    });
}

// A method function, made at each read of the method: it holds the proxy's target, whose box keeps
// the object, so it needs no finalizer of its own, and the target holds nothing of it (no cycle for
// reference counting to miss). Reading it again is cheaper than a cache kept on the target would be.
void push_method(duk_context* ctx, duk_idx_t target, const MemberName& member) {
    target = duk_normalize_index(ctx, target);
    if (member.method_index < 0 && method_members().size() < kMostMethodMembers) {
        member.method_index = static_cast<int>(method_members().size());
        method_members().push_back(&member);
    }
    duk_push_c_function(ctx, call_method, DUK_VARARGS);
    duk_dup(ctx, target);
    put_hidden(ctx, -2, kMethodTarget);
    if (member.method_index >= 0) {
        duk_set_magic(ctx, -1, member.method_index);
    } else {
        duk_set_magic(ctx, -1, -1);
        duk_push_pointer(ctx, const_cast<MemberName*>(&member));
        put_hidden(ctx, -2, kMethodName);
    }
}

bool needs_arguments(const automation::Error& e) {
    return e.number() == automation::err::WrongArgumentCount || e.number() == automation::err::ArgumentNotOptional;
}

// get trap (target, key, receiver): a property's value, or a function for a method or for a
// property that needs arguments (Item("key")).
duk_ret_t trap_get(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        if (duk_is_symbol(ctx, 1)) {
            duk_push_undefined(ctx);
            return 1;
        }
        Object object = live_object(ctx, 0, kObject);
        const MemberName& member = member_name(ctx, *object, 1);
        const std::u16string& name = member.name;
        const automation::MemberFlags flags = member.flags;
        if (!flags.exists() && (name == u"toString" || name == u"valueOf")) {
            push_stash_value(ctx, name == u"toString" ? kToString : kValueOf);
            return 1;
        }
        if (!flags.exists())
            automation::raise(automation::err::NoSuchMember,
                              object->ClassName() + u" has no property or method '" + name + u"'", object->ClassName());
        if (flags.get) {
            try {
                push_variant(ctx, object->Invoke(name, CallKind::PropertyGet, {}));
                return 1;
            } catch (const automation::Error& e) {
                if (!needs_arguments(e)) throw;
            }
        }
        push_method(ctx, 0, member);
        return 1;
    });
}

// set trap (target, key, value, receiver): a property let.
duk_ret_t trap_set(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        Object object = live_object(ctx, 0, kObject);
        const std::u16string& name = member_name(ctx, *object, 1).name;
        Variant value[] = {to_variant(ctx, 2)};
        object->Invoke(name, CallKind::PropertyPut, value);
        duk_push_true(ctx);
        return 1;
    });
}

duk_ret_t trap_has(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        Object object = live_object(ctx, 0, kObject);
        duk_push_boolean(ctx, !duk_is_symbol(ctx, 1) && member_name(ctx, *object, 1).flags.exists());
        return 1;
    });
}

// String(obj) and obj + "": the default member's value.
duk_ret_t object_to_primitive(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        duk_push_this(ctx);
        if (!object_pointer(ctx, -1, kObject)) {
            duk_push_string(ctx, "[object]");
            return 1;
        }
        Object live = live_object(ctx, -1, kObject);
        const Object* object = &live;
        if (!(*object)->Member(u"").exists()) {
            push_string(ctx, u"[object " + (*object)->ClassName() + u"]");
            return 1;
        }
        Variant value = (*object)->Invoke(u"", CallKind::PropertyGet, {});
        if (duk_get_current_magic(ctx) == 0 || value.is_object())
            push_string(ctx, automation::CStr(value));
        else
            push_variant(ctx, value);
        return 1;
    });
}

}  // namespace

duk_ret_t write_to_response(duk_context* ctx, Response& writer, const Object& response) {
    return throwing_to_script(ctx, [&] {
        if (duk_get_top(ctx) == 1) {
            switch (duk_get_type(ctx, 0)) {
                case DUK_TYPE_UNDEFINED:
                case DUK_TYPE_NULL: return 0;  // Write writes nothing for Missing and Null
                case DUK_TYPE_STRING: {
                    duk_size_t length = 0;
                    const char* text = duk_get_lstring(ctx, 0, &length);
                    const std::string_view bytes(text, length);
                    if (automation::is_ascii_bytes(bytes))
                        writer.WriteAscii(bytes);
                    else
                        writer.WriteText(from_engine(bytes));
                    return 0;
                }
                case DUK_TYPE_BOOLEAN:
                case DUK_TYPE_NUMBER: writer.Write(to_variant(ctx, 0)); return 0;
                default: break;
            }
        }
        return invoke_and_push(ctx, response, u"Write");
    });
}

namespace {

// The target of a proxy (callable for obj(...)), to which the caller gives what it holds under kObject.
void push_target(duk_context* ctx) {
    duk_push_c_function(ctx, call_default, DUK_VARARGS);
}

// Makes the proxy of the target on top of the stack.
void make_proxy(duk_context* ctx) {
    push_stash_value(ctx, kHandler);
    duk_push_proxy(ctx, 0);
}

}  // namespace

void push_proxy(duk_context* ctx, const Object& object) {
    push_target(ctx);
    duk_push_pointer(ctx, new_box(object));
    put_hidden(ctx, -2, kObject);
    set_release(ctx, -1, kReleaseObject);
    make_proxy(ctx);
}

void push_page_object(duk_context* ctx, const Object& object) {
    const std::optional<double> token = object ? page_object_token(object) : std::nullopt;
    if (!token) return push_variant(ctx, Variant(object));
    push_target(ctx);
    duk_push_number(ctx, *token);
    put_hidden(ctx, -2, kObject);
    make_proxy(ctx);
}

void install_proxy_handler(duk_context* ctx, duk_idx_t stash) {
    stash = duk_normalize_index(ctx, stash);
    duk_push_object(ctx);  // the proxy handler, shared by every automation object
    put_function(ctx, -1, "get", trap_get, 3, 0);
    put_function(ctx, -1, "set", trap_set, 4, 0);
    put_function(ctx, -1, "has", trap_has, 2, 0);
    put_hidden(ctx, stash, kHandler);
}

void install_conversions(duk_context* ctx, duk_idx_t stash) {
    put_function(ctx, stash, kToString, object_to_primitive, 0, 0);
    put_function(ctx, stash, kValueOf, object_to_primitive, 0, 1);
}

}  // namespace host::js
