// Values between JavaScript (Duktape) and the automation layer.
//   JS string -> String; integral number in 32-bit range -> Long, other numbers -> Double;
//   boolean -> Boolean; null -> Null; undefined -> Empty (Missing as an argument);
//   Date -> Date; array -> an array object; an automation object's proxy -> Object.
//   Back: Date -> JS Date; Byte/Integer/Long/Double -> number; Empty and Missing -> undefined;
//   Null -> null; Object -> a proxy whose properties are the object's properties and whose
//   methods take positional arguments. A Ref(value) argument is passed by reference: its .value
//   is replaced by the value the call leaves in it.
#pragma once

#include <duktape.h>

#include "automation/variant.h"

namespace host::js {

// Installs the proxy handler, Ref and Enumerator in a new heap.
void install(duk_context* ctx);

automation::Variant to_variant(duk_context* ctx, duk_idx_t index);
void push_variant(duk_context* ctx, const automation::Variant& value);

// Lets go of every object this thread's heap was given since the last call (the page's objects);
// their JavaScript values then raise 424 "Object required" if used again.
void end_request_objects();

// Pushes the value the heap's stash holds under key, a string literal (found through the engine's
// literal cache).
void push_stash_value(duk_context* ctx, const char* key);

// True when the value on the stack is the marker Response.End throws.
bool is_end_marker(duk_context* ctx, duk_idx_t index);

}  // namespace host::js
