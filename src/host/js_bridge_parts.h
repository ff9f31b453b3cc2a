// The parts of the script bridge (js_bridge.h) that its files share: the hidden keys of the
// engine's values, the native values the heap holds for the running request, and the way a
// native function turns a C++ exception into a JavaScript throw. Only the bridge's files include it.
//   js_bridge.cpp      installing the bridge in a heap, the request's held values, errors
//   js_values.cpp      values between JavaScript and the automation layer
//   js_proxy.cpp       the proxy that stands for an automation object, and its methods
//   js_enumerator.cpp  new Enumerator(collection)
#pragma once

#include <duktape.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "automation/error.h"
#include "automation/strings.h"
#include "host/js_bridge.h"
#include "host/response.h"

namespace host::js {

using automation::CallKind;
using automation::Object;
using automation::Variant;

// Hidden properties (never seen by page code nor by proxy traps).
inline constexpr const char* kObject = DUK_HIDDEN_SYMBOL("object");         // on a proxy's target: Object*
inline constexpr const char* kMethodTarget = DUK_HIDDEN_SYMBOL("mtarget");  // on a method function: its proxy's target
inline constexpr const char* kMethodName = DUK_HIDDEN_SYMBOL("mname");
inline constexpr const char* kEnumState = DUK_HIDDEN_SYMBOL("enum");
inline constexpr const char* kHandler = DUK_HIDDEN_SYMBOL("handler");  // global stash
inline constexpr const char* kEnd = DUK_HIDDEN_SYMBOL("end");          // global stash
inline constexpr const char* kRef = DUK_HIDDEN_SYMBOL("ref");          // global stash
inline constexpr const char* kToString = DUK_HIDDEN_SYMBOL("tostring");
inline constexpr const char* kValueOf = DUK_HIDDEN_SYMBOL("valueof");
// Global stash: the finalizers, one function each that every value of its kind shares.
inline constexpr const char* kReleaseObject = DUK_HIDDEN_SYMBOL("releaseobject");
inline constexpr const char* kReleaseEnumState = DUK_HIDDEN_SYMBOL("releaseenum");

// The hidden properties under the keys above. The keys are literals, so the engine's literal cache
// finds their interned strings instead of hashing the key on every access (a key built at run
// time must not come here: its storage may later hold another key).
inline duk_bool_t get_hidden(duk_context* ctx, duk_idx_t index, const char* key) {
    return duk_get_prop_literal_raw(ctx, index, key, std::strlen(key));
}
inline duk_bool_t put_hidden(duk_context* ctx, duk_idx_t index, const char* key) {
    return duk_put_prop_literal_raw(ctx, index, key, std::strlen(key));
}

std::u16string string_at(duk_context* ctx, duk_idx_t index);
void push_string(duk_context* ctx, std::u16string_view text);

// Pushes the JavaScript error for a failure of a component: message, number, description, source.
void push_automation_error(duk_context* ctx, const automation::Error& e);

// Runs a native function's body; a C++ exception becomes a JavaScript throw once every C++ object
// of the body is gone (the engine unwinds with longjmp, which would skip their destructors).
template <class Body>
duk_ret_t throwing_to_script(duk_context* ctx, Body body) {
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

// The object a proxy or method function holds under key: its box, or the place of a page object.
Object* object_pointer(duk_context* ctx, duk_idx_t index, const char* key);
// What the proxy of a page object holds instead of a box: the number of a place of this thread
// that holds object until end_page_objects; none when every place is taken.
std::optional<double> page_object_token(const Object& object);

// The native values this thread's heap holds for the request that runs: the boxes of the objects
// handed to the page and the enumerators' states. end_request_objects lets go of what they hold, so
// every object of a page ends with its request even when the page's JavaScript values wait for a
// later collection (functions closing over the page's scope form cycles reference counting misses).
struct EnumState;
struct HeldByHeap {
    std::unordered_set<Object*> boxes;
    std::unordered_set<EnumState*> walks;
};
HeldByHeap& held();

Object* new_box(const Object& object);
void forget(Object* box);
void forget(EnumState* walk);
// Lets go of the collection and the walk of an enumerator whose request has ended.
void end_walk(EnumState* walk);

// The object behind a proxy or method function; error 424 once its request has ended.
Object live_object(duk_context* ctx, duk_idx_t index, const char* key);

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

void put_function(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function fn, duk_idx_t nargs, int magic);

// Gives the value at index the finalizer the stash holds under key (one of kRelease...).
void set_release(duk_context* ctx, duk_idx_t index, const char* key);

// js_values.cpp: a Ref(value) argument and its .value.
bool is_ref(duk_context* ctx, duk_idx_t index);
Variant ref_value(duk_context* ctx, duk_idx_t index);

// js_proxy.cpp: pushes the proxy of an object (not null); puts the proxy handler and the
// conversions of proxies into the stash at stash.
void push_proxy(duk_context* ctx, const Object& object);
void install_proxy_handler(duk_context* ctx, duk_idx_t stash);
void install_conversions(duk_context* ctx, duk_idx_t stash);

// js_enumerator.cpp: the global Enumerator.
void install_enumerator(duk_context* ctx);

}  // namespace host::js
