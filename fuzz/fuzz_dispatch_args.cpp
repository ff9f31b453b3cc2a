// Late-bound calls with arbitrary arguments: every member of the utility classes, any number of
// arguments of any type. Bad input must end in an automation error, never a crash or another exception.
#include <array>
#include <cstdlib>
#include <vector>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "fuzz_input.h"

namespace {

// Both pointers refer to string literals, so a Member can be copied freely and owns nothing.
struct Member {
    const char16_t *cls, *name;
};
// The count is written out by hand: a shorter list would leave null names at the end, and building
// the class string from one is undefined. A first byte of 17 picks entry 3, fGetKeyMod.
constexpr std::array<Member, 14> kMembers{{
    {u"cMD5", u"md5"},
    {u"decrypt", u"fEncryptString"},
    {u"decrypt", u"fDecryptString"},
    {u"Encoder", u"fGetKeyMod"},
    {u"Encoder", u"fMakeHex"},
    {u"Encoder", u"fMakeStr"},
    {u"Encoder", u"fSplitInfo"},
    {u"Encoder", u"fZipInfo"},
    {u"Encoder", u"fEncrypt"},
    {u"Encoder", u"fDecrypt"},
    {u"OleDB", u"fAssembleString"},
    {u"cccheck", u"fCheckCC"},
    {u"Helper", u"returnSQLFriendlyString"},
    {u"Helper", u"returnDisplayFriendlyStringFromSQL"},
}};

using automation::Variant;

// Exhausted input reads as 0, which gives an Empty, so short data still fills the whole argument
// list.
Variant value_of(fuzz::Input& in) {
    switch (in.byte() % 11) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::missing();
        case 3: return Variant(in.byte() % 2 == 1);
        case 4: return Variant(in.byte());
        case 5: return Variant(static_cast<int16_t>(in.byte() << 8 | in.byte()));
        case 6: return Variant(static_cast<int32_t>(in.byte() << 24 | in.byte() << 16 | in.byte() << 8 | in.byte()));
        // Gives signed fractions: byte 200 becomes -56, then about -18.67.
        case 7: return Variant(static_cast<double>(static_cast<int8_t>(in.byte())) / 3.0);
        case 8: return Variant(automation::Date{static_cast<double>(in.byte()) * 400.0});
        case 9: return automation::Factory::instance().create(u"tamberlo257.Helper");
        default: return Variant(in.text());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The last argument 0 keeps a key already set in the environment.
    setenv("TAMBERLO257_CIPHER_KEY", "FuzzingKey", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const Member& m = kMembers[in.byte() % kMembers.size()];
    auto kind = static_cast<automation::CallKind>(in.byte() % 3);
    // Zero to six arguments, whatever number the chosen member takes, so wrong counts are tried
    // too.
    std::vector<Variant> args(in.byte() % 7);
    for (auto& a : args) a = value_of(in);
    try {
        automation::Object o = automation::Factory::instance().create(u"tamberlo257." + std::u16string(m.cls));
        o->Invoke(m.name, kind, args);
    } catch (const automation::Error& e) {
        // Accepts any error number but requires a description; another exception type escapes and
        // ends the run.
        if (e.description().empty()) std::abort();
    }
    return 0;
}
