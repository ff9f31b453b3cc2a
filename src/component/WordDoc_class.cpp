// tamberlo257.WordDoc: CPD statement documents and return addresses.
#include "component/binder.h"
#include "worddoc/word_doc.h"

namespace {

using component::ClassBuilder;
using component::optional;
using worddoc::WordDoc;

// Exposes WordDoc to late-bound callers by tying each member name to a C++ function or field.
// Position decides which argument reaches which parameter, while the names given here label
// errors. Each field becomes a get and a put, and WordTableFormat pairs two functions under one
// name.
ClassBuilder<WordDoc> describe() {
    // The chained calls return a reference to the temporary builder, whose unique_ptr rules out
    // copying, so the result has to be moved out.
    return std::move(
        ClassBuilder<WordDoc>(u"WordDoc")
            .class_id(u"{7EB22261-4E13-4FF3-816E-EE83F1FFF5D2}")
            .field(u"DNSConnectionString", &WordDoc::DNSConnectionString)
            .field(u"IndProgrammeRef", &WordDoc::IndProgrammeRef)
            .get(u"WordTableFormat", &WordDoc::GetWordTableFormat)
            .let(u"WordTableFormat", &WordDoc::LetWordTableFormat, {u"value"})
            .field(u"ErrNo", &WordDoc::ErrNo)
            .field(u"ErrDesc", &WordDoc::ErrDesc)
            .method(u"AddSqlBookMark", &WordDoc::AddSqlBookMark, {u"sqlStatement"})
            .method(u"GenerateCPDDocument", &WordDoc::GenerateCPDDocument,
                    {u"templateName", u"saveName", optional(u"connectionString", u""), optional(u"protectDoc")})
            .method(u"SetOptions", &WordDoc::SetOptions, {u"templateName"})
            .method(u"ClearOptions", &WordDoc::ClearOptions, {u"saveName", optional(u"protectDoc")})
            .method(u"AddBookmarkField", &WordDoc::AddBookmarkField, {u"bookName", u"bookValue"})
            .method(u"ReturnAddress", &WordDoc::ReturnAddress,
                    {u"LocationRef", u"AddressDeliminator", optional(u"connectionString", u"")}));
}

TAMBERLO257_REGISTER(WordDoc, describe);

}  // namespace
