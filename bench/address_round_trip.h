// The address edit round trip of a page, as the address benchmarks run it on either back end:
// BuildAddress with the page's FormValidator and Commit, then, on the post-back, IsValid and
// AmmendLocation with one changed field (the town, which the demo address type updates in place),
// on the thread's shared connection to a database with the demo data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "address/address.h"
#include "database/database.h"
#include "formvalidator/form_validator.h"
#include "host/scripting_context.h"

namespace bench {

constexpr int32_t kRoundTripSecurita = 7;
constexpr int32_t kRoundTripIndividual = 2;  // the demo's Mrs O'Brien, her home address link 3 (type 20)
constexpr int32_t kRoundTripLink = 3;
// The stored town is the first: a round trip to the second and one back leave the address as it was.
inline const std::u16string kRoundTripTowns[2] = {u"London", u"Londinium"};

// One round trip with the town set to town; false when the post was refused or nothing was saved.
inline bool address_round_trip(const std::u16string& town) {
    auto rendering = std::make_shared<formvalidator::FormValidator>();
    rendering->Securita(automation::Variant(kRoundTripSecurita));
    contacts::address form;
    std::u16string country_ref = u"1";
    form.BuildAddress(int16_t{2044}, int16_t{64}, u"", u"", u"Flat 3, 45 King's Road", u"Chelsea", u"", u"London", u"",
                      u"SW3 4ND", u"United Kingdom", country_ref, 20, u"20,21", u"Y", true, u"INDIVIDUAL",
                      kRoundTripIndividual, kRoundTripLink, u"", u"", u"", rendering);
    rendering->Commit();

    host::RequestData post;
    post.form.emplace_back(u"FormGuid", rendering->sFormGuid);
    for (const auto& entry : rendering->Entries().entries()) post.form.emplace_back(entry.name, entry.value);
    automation::Object context = host::new_scripting_context(post);
    formvalidator::FormValidator posted;
    posted.OnStartPage(context);
    posted.Securita(automation::Variant(kRoundTripSecurita));
    automation::Variant reason;
    if (!posted.IsValid(reason)) return false;

    contacts::address save;
    int32_t link = kRoundTripLink;
    return save.AmmendLocation(u"INDIVIDUAL", kRoundTripIndividual, link, u"", u"", u"Flat 3, 45 King's Road",
                               u"Chelsea", u"", town, u"", u"SW3 4ND", u"United Kingdom", 1, u"Y", 20,
                               u"Add1,Address:|", false, false, 0, 0, 0, 0, u"", u"") == kRoundTripLink;
}

// The statements one round trip with town sent, as a capture kept them in sent while recording was
// on; none when the round trip failed. contract_calls: the library's statements in the round trip.
template <class Sent>
std::vector<Sent> recorded_round_trip(const std::u16string& town, bool& recording, std::vector<Sent>& sent,
                                      uint64_t& contract_calls) {
    sent.clear();
    recording = true;
    const uint64_t calls_before = db::statements_run();
    const bool ok = address_round_trip(town);
    contract_calls = db::statements_run() - calls_before;
    recording = false;
    if (!ok) return {};
    return sent;
}

}  // namespace bench
