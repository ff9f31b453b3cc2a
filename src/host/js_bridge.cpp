#include "host/js_bridge.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "host/js_strings.h"
#include "host/response.h"

namespace host::js {

using automation::CallKind;
using automation::Object;
using automation::Variant;

namespace {

// Hidden properties (never seen by page code nor by proxy traps).
constexpr const char* kObject = DUK_HIDDEN_SYMBOL("object");         // on a proxy's target: Object*
constexpr const char* kMethodObject = DUK_HIDDEN_SYMBOL("mobject");  // on a method function: Object*
constexpr const char* kMethodName = DUK_HIDDEN_SYMBOL("mname");
constexpr const char* kEnumState = DUK_HIDDEN_SYMBOL("enum");
constexpr const char* kHandler = DUK_HIDDEN_SYMBOL("handler");  // global stash
constexpr const char* kEnd = DUK_HIDDEN_SYMBOL("end");          // global stash
constexpr const char* kRef = DUK_HIDDEN_SYMBOL("ref");          // global stash
constexpr const char* kToString = DUK_HIDDEN_SYMBOL("tostring");
constexpr const char* kValueOf = DUK_HIDDEN_SYMBOL("valueof");

// The hidden properties under the keys above. The keys are literals, so the engine's literal cache
// finds their interned strings instead of hashing the key on every access (a key built at run
// time must not come here: its storage may later hold another key).
duk_bool_t get_hidden(duk_context* ctx, duk_idx_t index, const char* key) {
    return duk_get_prop_literal_raw(ctx, index, key, std::strlen(key));
}
duk_bool_t put_hidden(duk_context* ctx, duk_idx_t index, const char* key) {
    return duk_put_prop_literal_raw(ctx, index, key, std::strlen(key));
}

std::u16string string_at(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    const char* text = duk_get_lstring(ctx, index, &length);
    return text ? from_engine(std::string_view(text, length)) : std::u16string();
}

void push_string(duk_context* ctx, std::u16string_view text) {
    thread_local std::string engine;  // reused: the engine copies the text
    to_engine(text, engine);
    duk_push_lstring(ctx, engine.data(), engine.size());
}

// What a property name stands for on the objects of one class. A class's members are fixed (Member
// answers alike for every object of a class), so each name is converted and looked up once per class
// and thread, not at every access. Entries live as long as the thread, so method functions of the
// thread's heap may point at them.
struct MemberName {
    automation::MemberFlags flags;
    std::u16string name;
    std::string method_key;  // the hidden property caching the method function on a proxy's target
};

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
    entry.method_key = std::string(DUK_HIDDEN_SYMBOL("m:")).append(engine_name);
    return names.emplace(std::string(engine_name), std::move(entry)).first->second;
}

// Pushes the JavaScript error for a failure of a component: message, number, description, source.
void push_automation_error(duk_context* ctx, const automation::Error& e) {
    std::string description = to_engine(e.description());
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", description.c_str());
    duk_push_int(ctx, e.number());
    duk_put_prop_string(ctx, -2, "number");
    duk_push_lstring(ctx, description.data(), description.size());
    duk_put_prop_string(ctx, -2, "description");
    push_string(ctx, e.source());
    duk_put_prop_string(ctx, -2, "source");
}

// Runs a native function's body; a C++ exception becomes a JavaScript throw once every C++ object
// of the body is gone (the engine unwinds with longjmp, which would skip their destructors).
template <class Body>
duk_ret_t guarded(duk_context* ctx, Body body) {
    try {
        return body();
    } catch (const automation::Error& e) {
        push_automation_error(ctx, e);
    } catch (const ResponseEnd&) {
        push_stash_value(ctx, kEnd);
    } catch (const std::bad_alloc&) {
        push_automation_error(ctx, automation::Error(automation::err::OutOfMemory, u"Out of memory"));
    } catch (const std::exception& e) {
        push_automation_error(ctx, automation::Error(automation::err::InvalidCall, automation::from_utf8(e.what())));
    }
    return duk_throw(ctx);
}

Object* object_pointer(duk_context* ctx, duk_idx_t index, const char* key) {
    if (!duk_is_object(ctx, index)) return nullptr;
    get_hidden(ctx, index, key);
    auto* p = static_cast<Object*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return p;
}

// The native values this thread's heap holds for the request that runs: the boxes of the objects
// handed to the page and the enumerators' states. end_request_objects lets go of what they hold, so
// every object of a page ends with its request even when the page's JavaScript values wait for a
// later collection (functions closing over the page's scope form cycles reference counting misses).
struct EnumState;
struct HeldByHeap {
    std::unordered_set<Object*> boxes;
    std::unordered_set<EnumState*> walks;
};
HeldByHeap& held() {
    thread_local HeldByHeap h;
    return h;
}

Object* new_box(const Object& object) {
    auto* box = new Object(object);
    held().boxes.insert(box);
    return box;
}

void forget(Object* box) {
    held().boxes.erase(box);
}
void forget(EnumState* walk);

// The object behind a proxy or method function; error 424 once its request has ended.
Object live_object(duk_context* ctx, duk_idx_t index, const char* key) {
    Object* box = object_pointer(ctx, index, key);
    if (!box || !*box)
        automation::raise(automation::err::ObjectRequired, u"the object belongs to a request that has ended");
    return *box;
}

// A finalizer: deletes the T the finalized value (argument 0) holds under key, and clears the key.
template <class T, const char* const& key>
duk_ret_t release(duk_context* ctx) {
    get_hidden(ctx, 0, key);
    auto* value = static_cast<T*>(duk_get_pointer(ctx, -1));
    if (value) forget(value);
    delete value;
    duk_pop(ctx);
    duk_push_pointer(ctx, nullptr);
    put_hidden(ctx, 0, key);
    return 0;
}

bool is_ref(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index) || object_pointer(ctx, index, kObject)) return false;
    index = duk_normalize_index(ctx, index);
    push_stash_value(ctx, kRef);
    bool ref = duk_instanceof(ctx, index, -1);
    duk_pop(ctx);
    return ref;
}

// The .value of the Ref at index.
Variant ref_value(duk_context* ctx, duk_idx_t index) {
    duk_get_prop_string(ctx, index, "value");
    Variant inner = to_variant(ctx, -1);
    duk_pop(ctx);
    return inner;
}

bool is_date(duk_context* ctx, duk_idx_t index) {
    index = duk_normalize_index(ctx, index);
    duk_get_global_string(ctx, "Date");
    bool date = duk_instanceof(ctx, index, -1);
    duk_pop(ctx);
    return date;
}

int date_part(duk_context* ctx, duk_idx_t index, const char* getter) {
    duk_get_prop_string(ctx, index, getter);
    duk_dup(ctx, index);
    duk_call_method(ctx, 0);
    int value = duk_get_int(ctx, -1);
    duk_pop(ctx);
    return value;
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
    return guarded(ctx, [&] {
        duk_push_current_function(ctx);
        Object object = live_object(ctx, -1, kMethodObject);
        get_hidden(ctx, -1, kMethodName);
        const auto* member = static_cast<const MemberName*>(duk_get_pointer(ctx, -1));
        duk_pop_2(ctx);
        return invoke_and_push(ctx, object, member->name);
    });
}

// obj(...): the default member; with no arguments and no default member, the object itself.
duk_ret_t call_default(duk_context* ctx) {
    return guarded(ctx, [&] {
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

void push_method(duk_context* ctx, duk_idx_t target, const Object& object, const MemberName& member) {
    const std::string& cache_key = member.method_key;
    if (duk_get_prop_lstring(ctx, target, cache_key.data(), cache_key.size())) return;
    duk_pop(ctx);
    duk_push_c_function(ctx, call_method, DUK_VARARGS);
    duk_push_pointer(ctx, new_box(object));
    put_hidden(ctx, -2, kMethodObject);
    duk_push_pointer(ctx, const_cast<MemberName*>(&member));
    put_hidden(ctx, -2, kMethodName);
    duk_push_c_function(ctx, (release<Object, kMethodObject>), 1);
    duk_set_finalizer(ctx, -2);
    duk_dup(ctx, -1);
    duk_put_prop_lstring(ctx, target, cache_key.data(), cache_key.size());
}

bool needs_arguments(const automation::Error& e) {
    return e.number() == automation::err::WrongArgumentCount || e.number() == automation::err::ArgumentNotOptional;
}

// get trap (target, key, receiver): a property's value, or a function for a method or for a
// property that needs arguments (Item("key")).
duk_ret_t trap_get(duk_context* ctx) {
    return guarded(ctx, [&] {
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
        push_method(ctx, 0, object, member);
        return 1;
    });
}

// set trap (target, key, value, receiver): a property let.
duk_ret_t trap_set(duk_context* ctx) {
    return guarded(ctx, [&] {
        Object object = live_object(ctx, 0, kObject);
        const std::u16string& name = member_name(ctx, *object, 1).name;
        Variant value[] = {to_variant(ctx, 2)};
        object->Invoke(name, CallKind::PropertyPut, value);
        duk_push_true(ctx);
        return 1;
    });
}

duk_ret_t trap_has(duk_context* ctx) {
    return guarded(ctx, [&] {
        Object object = live_object(ctx, 0, kObject);
        duk_push_boolean(ctx, !duk_is_symbol(ctx, 1) && member_name(ctx, *object, 1).flags.exists());
        return 1;
    });
}

// String(obj) and obj + "": the default member's value.
duk_ret_t object_to_primitive(duk_context* ctx) {
    return guarded(ctx, [&] {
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

// new Enumerator(collection): atEnd(), moveNext(), item(), moveFirst().
struct EnumState {
    Object collection;
    std::unique_ptr<automation::Enumerator> walk;
    Variant current;
    bool at_end = true;

    void restart() {
        walk = collection->NewEnum();
        next();
    }
    void next() { at_end = !walk->Next(current); }
};

void forget(EnumState* walk) {
    held().walks.erase(walk);
}

EnumState* enum_state(duk_context* ctx) {
    duk_push_this(ctx);
    get_hidden(ctx, -1, kEnumState);
    auto* state = static_cast<EnumState*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    if (!state) automation::raise(automation::err::ObjectRequired, u"Enumerator: not made with new Enumerator(...)");
    if (!state->collection)
        automation::raise(automation::err::ObjectRequired,
                          u"Enumerator: its collection belongs to a request that has ended");
    return state;
}

duk_ret_t enum_construct(duk_context* ctx) {
    return guarded(ctx, [&] {
        if (!duk_is_constructor_call(ctx))
            automation::raise(automation::err::InvalidCall, u"Enumerator must be created with new");
        Variant collection = to_variant(ctx, 0);
        if (!collection.is_object() || !collection.as_object())
            automation::raise(automation::err::ObjectRequired, u"Enumerator needs a collection object");
        auto state = std::make_unique<EnumState>();
        state->collection = collection.as_object();
        state->restart();
        duk_push_this(ctx);
        held().walks.insert(state.get());
        duk_push_pointer(ctx, state.release());
        put_hidden(ctx, -2, kEnumState);
        duk_push_c_function(ctx, (release<EnumState, kEnumState>), 1);
        duk_set_finalizer(ctx, -2);
        duk_pop(ctx);
        return 0;
    });
}

duk_ret_t enum_method(duk_context* ctx) {
    return guarded(ctx, [&] {
        EnumState* state = enum_state(ctx);
        switch (duk_get_current_magic(ctx)) {
            case 0: duk_push_boolean(ctx, state->at_end); break;
            case 1:
                if (!state->at_end) state->next();
                duk_push_undefined(ctx);
                break;
            case 2:
                if (state->at_end)
                    duk_push_undefined(ctx);
                else
                    push_variant(ctx, state->current);
                break;
            default: state->restart(); duk_push_undefined(ctx);
        }
        return 1;
    });
}

void put_function(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function fn, duk_idx_t nargs, int magic) {
    object = duk_normalize_index(ctx, object);
    duk_push_c_function(ctx, fn, nargs);
    duk_set_magic(ctx, -1, magic);
    duk_put_prop_string(ctx, object, name);
}

}  // namespace

void install(duk_context* ctx) {
    // Made before the heap's owner is done, so it outlives the heap, whose finalizers use it.
    held();
    duk_push_global_stash(ctx);
    duk_push_object(ctx);  // the proxy handler, shared by every automation object
    put_function(ctx, -1, "get", trap_get, 3, 0);
    put_function(ctx, -1, "set", trap_set, 4, 0);
    put_function(ctx, -1, "has", trap_has, 2, 0);
    put_hidden(ctx, -2, kHandler);
    duk_push_object(ctx);
    put_hidden(ctx, -2, kEnd);
    put_function(ctx, -1, kToString, object_to_primitive, 0, 0);
    put_function(ctx, -1, kValueOf, object_to_primitive, 0, 1);

    duk_eval_string(ctx,
                    "(function Ref(value) { if (!(this instanceof Ref)) return new Ref(value); this.value = value; })");
    duk_dup(ctx, -1);
    put_hidden(ctx, -3, kRef);
    duk_put_global_string(ctx, "Ref");
    duk_pop(ctx);  // stash

    duk_push_c_function(ctx, enum_construct, 1);
    duk_push_object(ctx);
    put_function(ctx, -1, "atEnd", enum_method, 0, 0);
    put_function(ctx, -1, "moveNext", enum_method, 0, 1);
    put_function(ctx, -1, "item", enum_method, 0, 2);
    put_function(ctx, -1, "moveFirst", enum_method, 0, 3);
    duk_put_prop_string(ctx, -2, "prototype");
    duk_put_global_string(ctx, "Enumerator");
}

void push_stash_value(duk_context* ctx, const char* key) {
    duk_push_global_stash(ctx);
    get_hidden(ctx, -1, key);
    duk_remove(ctx, -2);
}

void end_request_objects() {
    HeldByHeap& h = held();
    for (Object* box : h.boxes) box->reset();
    for (EnumState* walk : h.walks) *walk = EnumState{};
    h.boxes.clear();
    h.walks.clear();
}

bool is_end_marker(duk_context* ctx, duk_idx_t index) {
    index = duk_normalize_index(ctx, index);
    push_stash_value(ctx, kEnd);
    bool same = duk_strict_equals(ctx, index, -1);
    duk_pop(ctx);
    return same;
}

Variant to_variant(duk_context* ctx, duk_idx_t index) {
    index = duk_normalize_index(ctx, index);
    switch (duk_get_type(ctx, index)) {
        case DUK_TYPE_UNDEFINED: return {};
        case DUK_TYPE_NULL: return Variant::null();
        case DUK_TYPE_BOOLEAN: return Variant(static_cast<bool>(duk_get_boolean(ctx, index)));
        case DUK_TYPE_NUMBER: {
            double d = duk_get_number(ctx, index);
            if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(d));
            return Variant(d);
        }
        case DUK_TYPE_STRING: return Variant(string_at(ctx, index));
        case DUK_TYPE_OBJECT: {
            if (Object* p = object_pointer(ctx, index, kObject)) return Variant(*p);
            if (is_ref(ctx, index)) return ref_value(ctx, index);
            if (is_date(ctx, index)) {
                automation::DateParts parts{date_part(ctx, index, "getFullYear"), date_part(ctx, index, "getMonth") + 1,
                                            date_part(ctx, index, "getDate"),     date_part(ctx, index, "getHours"),
                                            date_part(ctx, index, "getMinutes"),  date_part(ctx, index, "getSeconds")};
                return Variant(automation::make_date(parts));
            }
            if (duk_is_array(ctx, index)) {
                std::vector<Variant> items;
                duk_size_t length = duk_get_length(ctx, index);
                for (duk_size_t i = 0; i < length; ++i) {
                    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
                    items.push_back(to_variant(ctx, -1));
                    duk_pop(ctx);
                }
                return Variant(std::make_shared<automation::VariantArray>(std::move(items)));
            }
            break;
        }
        default: break;
    }
    automation::raise(automation::err::TypeMismatch, u"this JavaScript value cannot be given to a component");
}

void push_variant(duk_context* ctx, const Variant& value) {
    using automation::VarType;
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Missing: duk_push_undefined(ctx); return;
        case VarType::Null: duk_push_null(ctx); return;
        case VarType::Boolean: duk_push_boolean(ctx, value.as_bool()); return;
        case VarType::Byte: duk_push_int(ctx, value.as_byte()); return;
        case VarType::Integer: duk_push_int(ctx, value.as_integer()); return;
        case VarType::Long: duk_push_int(ctx, value.as_long()); return;
        case VarType::Double: duk_push_number(ctx, value.as_double()); return;
        case VarType::String: push_string(ctx, value.as_string()); return;
        case VarType::Date: {
            automation::DateParts p = automation::date_parts(value.as_date());
            duk_get_global_string(ctx, "Date");
            for (int part : {p.year, p.month - 1, p.day, p.hour, p.minute, p.second}) duk_push_int(ctx, part);
            duk_new(ctx, 6);
            return;
        }
        case VarType::Object: {
            const Object& object = value.as_object();
            if (!object) {
                duk_push_null(ctx);
                return;
            }
            duk_push_c_function(ctx, call_default, DUK_VARARGS);  // the target: callable for obj(...)
            duk_push_pointer(ctx, new_box(object));
            put_hidden(ctx, -2, kObject);
            duk_push_c_function(ctx, (release<Object, kObject>), 1);
            duk_set_finalizer(ctx, -2);
            push_stash_value(ctx, kHandler);
            duk_push_proxy(ctx, 0);
            return;
        }
    }
}

}  // namespace host::js
