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

namespace host {
class Response;
}

namespace host::js {

// Installs the proxy handler, Ref and Enumerator in a new heap.
void install(duk_context* ctx);

automation::Variant to_variant(duk_context* ctx, duk_idx_t index);
void push_variant(duk_context* ctx, const automation::Variant& value);

// Pushes the proxy of one of the running page's own objects (Server, Request, ...), which the host
// holds for the page's whole run, so the proxy needs no finalizer to let go of it. end_page_objects
// ends those pushed since page_objects_mark(): their proxies then stand for an ended object.
void push_page_object(duk_context* ctx, const automation::Object& object);
size_t page_objects_mark();
void end_page_objects(size_t mark);

// Lets go of every object this thread's heap was given since the last call (the page's objects);
// their JavaScript values then raise 424 "Object required" if used again.
void end_request_objects();

// Pushes the value the heap's stash holds under key, a string literal (found through the engine's
// literal cache).
void push_stash_value(duk_context* ctx, const char* key);

// The body of a native function called as response.Write(...), where writer is the C++ object of
// response: a single string, number, boolean, null or undefined goes straight to writer, as
// Write's conversion of it would write it; other arguments take the member call of obj.Write.
duk_ret_t write_to_response(duk_context* ctx, Response& writer, const automation::Object& response);

// True when the value on the stack is the marker Response.End throws.
bool is_end_marker(duk_context* ctx, duk_idx_t index);

}  // namespace host::js
