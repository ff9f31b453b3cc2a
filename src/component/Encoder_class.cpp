// tamberlo257.Encoder
#include "component/binder.h"
#include "utilities/encoder.h"

namespace {

using utilities::Encoder;

// Argument names are positional: fGetKeyMod takes position before key, the four methods with sKey
// take it second, and fSplitInfo and fZipInfo take str alone.
component::ClassBuilder<Encoder> describe() {
    // The chained calls fill one temporary builder; std::move lets its contents be moved into the
    // result.
    return std::move(component::ClassBuilder<Encoder>(u"Encoder")
                         .class_id(u"{42079598-5786-4607-9F8B-F2D256F67DBE}")
                         .method(u"fGetKeyMod", &Encoder::fGetKeyMod, {u"position", u"key"})
                         .method(u"fMakeHex", &Encoder::fMakeHex, {u"str", u"sKey"})
                         .method(u"fMakeStr", &Encoder::fMakeStr, {u"str", u"sKey"})
                         .method(u"fSplitInfo", &Encoder::fSplitInfo, {u"str"})
                         .method(u"fZipInfo", &Encoder::fZipInfo, {u"str"})
                         .method(u"fEncrypt", &Encoder::fEncrypt, {u"str", u"sKey"})
                         .method(u"fDecrypt", &Encoder::fDecrypt, {u"str", u"sKey"}));
}

TAMBERLO257_REGISTER(Encoder, describe);

}  // namespace
