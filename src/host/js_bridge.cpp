// Installing the bridge in a heap, the values the heap holds for the running request, and the
// errors native functions throw. The rest is in js_values.cpp, js_proxy.cpp and js_enumerator.cpp.
#include "host/js_bridge.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "host/js_bridge_parts.h"
#include "host/js_strings.h"

namespace host::js {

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

namespace {

// A place of this thread for one of a running page's own objects. A proxy of it holds a number
// naming the place and its generation (where other proxies hold the address of a box); the
// generation changes when the page ends, so a proxy kept past its page finds no object there.
struct PageSlot {
    Object object;
    uint64_t generation = 0;
};
struct PageSlots {
    std::vector<PageSlot> slots;
    size_t in_use = 0;
};
PageSlots& page_slots() {
    thread_local PageSlots places;
    return places;
}
constexpr uint64_t kMostSlots = uint64_t{1} << 16;
// The token, place + generation * kMostSlots, stays below 2^52, which a JavaScript number holds exactly.
constexpr uint64_t kGenerations = uint64_t{1} << 36;

double slot_token(size_t index, uint64_t generation) {
    return static_cast<double>((generation % kGenerations) * kMostSlots + index);
}

// What a proxy of an ended page's object stands for: no object (error 424 on use).
Object* ended_object() {
    thread_local Object none;
    none.reset();
    return &none;
}

Object* slot_object(double token) {
    PageSlots& places = page_slots();
    const auto index = static_cast<size_t>(static_cast<uint64_t>(token) % kMostSlots);
    if (index >= places.in_use || slot_token(index, places.slots[index].generation) != token) return ended_object();
    return &places.slots[index].object;
}

}  // namespace

std::optional<double> page_object_token(const Object& object) {
    PageSlots& places = page_slots();
    if (places.in_use >= kMostSlots) return std::nullopt;
    if (places.in_use == places.slots.size()) places.slots.emplace_back();
    PageSlot& slot = places.slots[places.in_use];
    slot.object = object;
    return slot_token(places.in_use++, slot.generation);
}

size_t page_objects_mark() {
    return page_slots().in_use;
}

void end_page_objects(size_t mark) {
    PageSlots& places = page_slots();
    for (size_t i = mark; i < places.in_use; ++i) {
        places.slots[i].object.reset();
        ++places.slots[i].generation;
    }
    places.in_use = std::min(mark, places.in_use);
}

Object* object_pointer(duk_context* ctx, duk_idx_t index, const char* key) {
    if (!duk_is_object(ctx, index)) return nullptr;
    get_hidden(ctx, index, key);
    Object* object =
        duk_is_number(ctx, -1) ? slot_object(duk_get_number(ctx, -1)) : static_cast<Object*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return object;
}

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

void forget(EnumState* walk) {
    held().walks.erase(walk);
}

// The object behind a proxy or method function; error 424 once its request has ended.
Object live_object(duk_context* ctx, duk_idx_t index, const char* key) {
    Object* box = object_pointer(ctx, index, key);
    if (!box || !*box)
        automation::raise(automation::err::ObjectRequired, u"the object belongs to a request that has ended");
    return *box;
}

void put_function(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function fn, duk_idx_t nargs, int magic) {
    object = duk_normalize_index(ctx, object);
    duk_push_c_function(ctx, fn, nargs);
    duk_set_magic(ctx, -1, magic);
    duk_put_prop_string(ctx, object, name);
}

void set_release(duk_context* ctx, duk_idx_t index, const char* key) {
    index = duk_normalize_index(ctx, index);
    push_stash_value(ctx, key);
    duk_set_finalizer(ctx, index);
}

void install(duk_context* ctx) {
    // Made before the heap's owner is done, so it outlives the heap, whose finalizers use it.
    held();
    duk_push_global_stash(ctx);
    duk_push_c_function(ctx, (release<Object, kObject>), 1);
    put_hidden(ctx, -2, kReleaseObject);
    install_proxy_handler(ctx, -1);
    duk_push_object(ctx);
    put_hidden(ctx, -2, kEnd);
    install_conversions(ctx, -1);

    duk_eval_string(ctx,
                    "(function Ref(value) { if (!(this instanceof Ref)) return new Ref(value); this.value = value; })");
    duk_dup(ctx, -1);
    put_hidden(ctx, -3, kRef);
    duk_put_global_string(ctx, "Ref");
    duk_pop(ctx);  // stash

    install_enumerator(ctx);
}

void push_stash_value(duk_context* ctx, const char* key) {
    duk_push_global_stash(ctx);
    get_hidden(ctx, -1, key);
    duk_remove(ctx, -2);
}

void end_request_objects() {
    HeldByHeap& h = held();
    for (Object* box : h.boxes) box->reset();
    for (EnumState* walk : h.walks) end_walk(walk);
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

}  // namespace host::js
