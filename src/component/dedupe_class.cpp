// tamberlo257.dedupe: the duplicate search.
#include "component/binder.h"
#include "dedupe/dedupe.h"

namespace component {

namespace {

using duplicates::dedupe;

// Describes the duplicate search for registration, with the connection string bound as a field and
// SearchSQL as a property get, although in C++ it is a method that builds the statement on each
// read.
ClassBuilder<dedupe> describe_dedupe() {
    ClassBuilder<dedupe> builder(u"dedupe");
    builder.class_id(u"{D587380E-1197-47B5-BBAB-08ACC4621DC5}");
    builder.field(u"DNSConnectionString", &dedupe::DNSConnectionString)
        .method(u"addColumns", &dedupe::addColumns, {u"key", u"Item"})
        .method(u"search", &dedupe::search)
        .get(u"SearchSQL", &dedupe::SearchSQL);
    return builder;
}

TAMBERLO257_REGISTER(dedupe, describe_dedupe);

}  // namespace

}  // namespace component
