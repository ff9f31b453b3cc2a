// tamberlo257.PostcodeLookup: the demo site's postcode lookup window reads its addresses here.
#include "component/binder.h"
#include "postcode/postcode_lookup.h"

namespace {

using postcode::PostcodeLookup;

// Find(sPostcode) alone gets a connectionString of type String with no characters. That is not the
// same as Empty, Null or Missing: is_absent() is false for it and is_string() is true.
component::ClassBuilder<PostcodeLookup> describe() {
    using component::optional;
    return std::move(component::ClassBuilder<PostcodeLookup>(u"PostcodeLookup")
                         .class_id(u"{FB93CE72-6B03-4772-BEF3-B68774B87582}")
                         .method(u"Find", &PostcodeLookup::Find,
                                 {u"sPostcode", optional(u"connectionString", automation::Variant(u""))}));
}

TAMBERLO257_REGISTER(PostcodeLookup, describe);

}  // namespace
