// new Enumerator(collection): atEnd(), moveNext(), item(), moveFirst() over a collection's NewEnum.
#include <memory>

#include "host/js_bridge_parts.h"

namespace host::js {

// new Enumerator(collection): atEnd(), moveNext(), item(), moveFirst().
struct EnumState {
    // Set once by the constructor and emptied by end_walk; enum_state takes an empty one to mean
    // that the walk is over for good.
    Object collection;
    std::unique_ptr<automation::Enumerator> walk;
    Variant current;
    bool at_end = true;

    // Steps onto the first item at once, so item() is valid before any moveNext(), and an empty
    // collection reports atEnd() straight away.
    void restart() {
        walk = collection->NewEnum();
        next();
    }
    void next() { at_end = !walk->Next(current); }
};

// Clears the state in place instead of deleting it, because the script object still holds its
// address. Later calls then find no collection and raise an error.
void end_walk(EnumState* walk) {
    *walk = EnumState{};
}

namespace {

// Tells two failures apart: no pointer means that this was not built by the constructor, while a
// state without a collection was cleared by end_walk.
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
    return throwing_to_script(ctx, [&] {
        if (!duk_is_constructor_call(ctx))
            automation::raise(automation::err::InvalidCall, u"Enumerator must be created with new");
        Variant collection = to_variant(ctx, 0);
        if (!collection.is_object() || !collection.as_object())
            automation::raise(automation::err::ObjectRequired, u"Enumerator needs a collection object");
        auto state = std::make_unique<EnumState>();
        state->collection = collection.as_object();
        // Runs while the unique_ptr still owns the state, so if NewEnum throws, the state is freed
        // and never enters held().walks.
        state->restart();
        duk_push_this(ctx);
        held().walks.insert(state.get());
        duk_push_pointer(ctx, state.release());
        put_hidden(ctx, -2, kEnumState);
        set_release(ctx, -1, kReleaseEnumState);
        duk_pop(ctx);
        // Returning no value makes new yield the object that was just filled in.
        return 0;
    });
}

duk_ret_t enum_method(duk_context* ctx) {
    return throwing_to_script(ctx, [&] {
        EnumState* state = enum_state(ctx);
        switch (duk_get_current_magic(ctx)) {
            case 0: duk_push_boolean(ctx, state->at_end); break;
            case 1:
                // At the end this does nothing, so Next is not called again once it has returned
                // false.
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

}  // namespace

void install_enumerator(duk_context* ctx) {
    duk_push_global_stash(ctx);
    // Stored before any Enumerator can be made, as enum_construct names this stash entry when it
    // calls set_release.
    duk_push_c_function(ctx, (release<EnumState, kEnumState>), 1);
    put_hidden(ctx, -2, kReleaseEnumState);
    duk_pop(ctx);
    duk_push_c_function(ctx, enum_construct, 1);
    duk_push_object(ctx);
    // The last argument is the magic number that enum_method switches on, so the two must stay in
    // step; moveFirst's 3 is handled by the default case.
    put_function(ctx, -1, "atEnd", enum_method, 0, 0);
    put_function(ctx, -1, "moveNext", enum_method, 0, 1);
    put_function(ctx, -1, "item", enum_method, 0, 2);
    put_function(ctx, -1, "moveFirst", enum_method, 0, 3);
    duk_put_prop_string(ctx, -2, "prototype");
    duk_put_global_string(ctx, "Enumerator");
}

}  // namespace host::js
