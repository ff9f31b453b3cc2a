// BuildUser with every field shown and its labels found in a show-text dictionary (settings in a
// web-config dictionary), against BuildAddress with every field shown, read the same way, in the same
// run. Prints microseconds per call, the statements each call runs and the ratio of the two.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "address/address.h"
#include "automation/dictionary.h"
#include "automation/strings.h"
#include "bench_database.h"
#include "database/database.h"
#include "formvalidator/form_validator.h"
#include "ratio_reporter.h"
#include "shared/module_state.h"

namespace {

using automation::decimal;
using automation::Variant;

// Ends each show-text key, and use_dictionaries also sets it as the module's text_id; the two must
// agree for the labels to be found.
constexpr int32_t kTextId = 1;

// Every label the two forms read in area General, and the lookup values of their lists.
constexpr const char16_t* kLabels[] = {
    u"Title",       u"Forename",       u"Surname",         u"Salutation",   u"Honours",
    u"DOB",         u"Gender",         u"GenderMale",      u"GenderFemale", u"Email",
    u"EmailType",   u"NiNumber",       u"Telephone",       u"Extension",    u"TelephoneType",
    u"Fax",         u"FaxType",        u"PAFText",         u"PAFButton",    u"Display Name",
    u"DisplayName", u"Differentiator", u"Address1",        u"Address2",     u"Address3",
    u"Town",        u"County",         u"PostCode",        u"Country",      u"NoCountryList",
    u"LocType",     u"MainLocation",   u"LocationComments"};

// Fills the module state the forms read. A label's key is area, name and text id run together, so
// Surname is stored under "GeneralSurname1" with the value "Surname:".
void use_dictionaries() {
    auto show_text = std::make_shared<automation::Dictionary>();
    for (const char16_t* key : kLabels)
        show_text->Add(Variant(u"General" + std::u16string(key) + decimal(kTextId)),
                       Variant(std::u16string(key) + u":"));
    // Covers the lookup refs in the lists the benchmarks pass, which run from 20 to 41. Ref 40 is
    // stored under "Lookup401", the text id following without a separator.
    for (int ref = 1; ref <= 99; ++ref)
        show_text->Add(Variant(u"Lookup" + decimal(ref) + decimal(kTextId)), Variant(u"Value " + decimal(ref)));
    auto web_config = std::make_shared<automation::Dictionary>();
    // The first pair is spelled out so that the element type of the list can be deduced; the other
    // braces then convert to it. The pair holds pointers, so names of different lengths fit.
    for (const auto& [name, value] : {std::pair{u"globalShowLabel", u"False"},
                                      {u"globalEnablePaf", u"True"},
                                      {u"globalDisplayAsReadOnly", u"0"},
                                      {u"globalEmailUpd", u"1"},
                                      {u"globalPortalEmailUpd", u"1"},
                                      {u"globalTeleUpd", u"1"},
                                      {u"globalTelNoDisp", u"1"}})
        web_config->Add(Variant(name), Variant(value));
    shared::module_state().show_text = show_text;
    shared::module_state().web_config = web_config;
    shared::module_state().text_id = kTextId;
}

// Runs one form builder under the same conditions as the other: a database of its own, the
// dictionaries in place, and the set-up outside the timed loop. The build callable gets the
// address object and a validator and returns the HTML.
template <class Build>
void measure(benchmark::State& state, Build build) {
    bench::BenchDatabase database("personbench", true);
    use_dictionaries();
    // Kept for the whole run, unlike the validator, so anything it holds on to after the first
    // call benefits the later ones.
    contacts::address address;
    uint64_t statements = 0;
    size_t length = 0;
    for (auto _ : state) {
        // A new validator for each call, so that nothing registered by one form is carried into
        // the next. Making it is timed in both benchmarks alike.
        auto validator = std::make_shared<formvalidator::FormValidator>();
        // Read after the validator is made, so the counter covers the build call alone.
        const uint64_t before = db::statements_run();
        const std::u16string html = build(address, validator);
        // Overwritten in each iteration: the counters show the last call, not an average, and
        // extra statements run only by the first call would not appear.
        statements = db::statements_run() - before;
        length = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["characters"] = static_cast<double>(length);
    // The module state outlives this function, so it is cleared here; otherwise it would keep the
    // dictionaries alive and leave their settings in force after the benchmark.
    shared::module_state().show_text = nullptr;
    shared::module_state().web_config = nullptr;
    shared::module_state().text_id = 0;
}

void BM_BuildUserEveryField(benchmark::State& state) {
    measure(state, [](contacts::address& address, const std::shared_ptr<formvalidator::FormValidator>& validator) {
        // Made anew in each call, so that nothing the builder might write to them reaches the next
        // one.
        std::u16string readonly, salutation = u"Mr Smith";
        // The first mask adds up to 894 and the second to 66, whose bits are all in the first as
        // well. Dropping a bit from the first would make the form smaller and the ratio to
        // BuildAddress no longer one of full forms.
        return address.BuildUser(2 | 4 | 8 | 16 | 32 | 64 | 256 | 512, 2 | 64, true, readonly, u"Mr", u"John Paul",
                                 u"Smith", u"05/03/1970", u"M", u"john.smith@example.com", u"0113", u"496 0001", u"",
                                 u"0113", u"496 0002", u"", 128, false, 40, u"40,41", 30, u"30,31,32", 33, u"33,34",
                                 u"QQ123456C", false, u"", salutation, u"OBE", 0, 1024 | 2048, 0, 0, false, validator);
    });
}

void BM_BuildAddressEveryField(benchmark::State& state) {
    measure(state, [](contacts::address& address, const std::shared_ptr<formvalidator::FormValidator>& validator) {
        std::u16string country_ref = u"1";
        // The first mask is 4092, the ten bits from 4 to 2048, and the second takes two of them.
        // The list 20 to 23 lies within the lookup refs stored above.
        return address.BuildAddress(4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048, 4 | 1024, u"Home", u"",
                                    u"1 Mill Lane", u"Upper Mill", u"", u"Leeds", u"West Yorkshire", u"LS1 4AB", u"",
                                    country_ref, 20, u"20,21,22,23", u"Y", true, u"IND", 1, 1, u"home", u"", u"",
                                    validator);
    });
}

BENCHMARK(BM_BuildUserEveryField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAddressEveryField)->Unit(benchmark::kMicrosecond);

}  // namespace

// Makes no database itself, since measure creates one for each run. The ratio is found by the
// benchmarks' names, so renaming a function means changing the strings here too.
int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    reporter.print_ratio("BM_BuildUserEveryField", "BM_BuildAddressEveryField");
}
