/*
 * Keeps a report's page instances and parameter definitions in memory, in two lists keyed by the
 * decimal text of their references. reset_report() empties the object and makes the definitions
 * list, after which the two add methods fill the lists. The accessors look entries up by key or
 * position and hand out shared pointers, so a caller's change to an entry is seen by the report as
 * well.
 */
#include "reports/report.h"

#include "automation/checked.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "reports/references.h"

namespace reports {

namespace {

const char16_t* const kPageInstances = u"the report's page instances";
const char16_t* const kDefinitions = u"the report's parameter definitions";

}  // namespace

Report::Report() : page_instances_(kPageInstances) {}

void Report::reset_report() {
    report_ref_ = 0;
    ReportName.clear();
    file_name_old_.clear();
    file_name_new_.clear();
    ReportUserContext.clear();
    render_page_name_.clear();
    ReportStatus = rsRepStatusUnknown;
    current_page_instance_ref_ = 0;
    // The lists are replaced, not the entries: a page instance that a caller still holds stays
    // alive but no longer belongs to this report.
    page_instances_ = PageInstances(kPageInstances);
    // From here on definitions() returns an empty list instead of raising error 91.
    definitions_.emplace(kDefinitions);
    stored_.reset();
}

int16_t Report::PageInstanceCount() const {
    return automation::count16(page_instances_.size(), kPageInstances);
}

// Tells a report that was never set up, which raises, from one that was set up and has no
// parameters, which counts 0.
const Report::Definitions& Report::definitions() const {
    if (!definitions_)
        automation::raise(automation::err::ObjectNotSet,
                          u"the report's parameter definitions are made by LoadReport, CreateNewPageInstance or "
                          u"SetupReportToRender");
    return *definitions_;
}

int16_t Report::OriginalParameterCount() const {
    return automation::count16(definitions().size(), kDefinitions);
}

std::shared_ptr<ReportOriginalParameter> Report::OriginalParameterItem(const Variant& vIndex) const {
    return definitions().item(vIndex);
}

std::shared_ptr<ReportPageInstance> Report::PageInstanceItem(const Variant& vIndex) const {
    return page_instances_.item(vIndex);
}

std::shared_ptr<ReportPageInstance> Report::CurrentPageInstance() const {
    // Reference 12 looks up the key "12", not the twelfth page instance.
    return page_instances_.item(Variant(automation::decimal(current_page_instance_ref_)));
}

void Report::add_page_instance(int16_t ref) {
    auto page_instance = std::make_shared<ReportPageInstance>();
    // Loaded before it is added, so a page instance whose load fails never enters the list.
    // ReportUserContext must already be set, as the page instance takes it over here.
    page_instance->LoadPageInstance(ref, ReportUserContext);
    page_instances_.add(std::move(page_instance), automation::decimal(ref));
}

// pass_name comes before name and both have the same type, so swapped arguments would still
// compile.
void Report::add_original_parameter(int16_t definition_ref, int16_t report_ref, std::u16string pass_name,
                                    std::u16string name, std::u16string default_value, int32_t value_type,
                                    int16_t order, std::u16string prompt) {
    auto definition = std::make_shared<ReportOriginalParameter>();
    definition->ReportParameterDefinitionRef = definition_ref;
    definition->ReportRef = report_ref;
    definition->ParameterName = std::move(name);
    definition->ParameterPassName = std::move(pass_name);
    definition->ParameterDefaultValue = std::move(default_value);
    definition->ParameterValueType = value_type;
    definition->ParameterOrder = order;
    definition->ParameterPrompt = std::move(prompt);
    // Needs reset_report() to have run, as definitions_ is used here without the check that
    // definitions() makes.
    definitions_->add(std::move(definition), automation::decimal(definition_ref));
}

}  // namespace reports
