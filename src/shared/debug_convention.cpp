#include "shared/debug_convention.h"

#include "automation/strings.h"
#include "shared/module_state.h"

namespace shared {

bool trapping_errors() {
    return module_state().sys_debug;
}

bool writing_diagnostics() {
    return module_state().sys_debug && !module_state().on_error_only;
}

std::u16string error_number_text(const automation::Error& error) {
    return automation::decimal(error.number()) + u": " + error.description();
}

StepTrace::StepTrace(std::u16string source, std::u16string suffix)
    : source_(std::move(source)), suffix_(std::move(suffix)) {}

std::u16string StepTrace::operator()(const automation::Error& error) const {
    // The error's own source wins; the component's name is only the substitute.
    const std::u16string& source = error.source().empty() ? source_ : error.source();
    return u"Description: " + error.description() + u"<br>Source: " + source + u"<br>Step: " + step_ + suffix_;
}

}  // namespace shared
