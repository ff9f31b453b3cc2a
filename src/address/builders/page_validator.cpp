#include "address/builders/page_validator.h"

#include "automation/error.h"

namespace contacts::builders {

// The validator is held by shared ownership, and member is copied, so the view need not outlive
// this call.
PageValidator::PageValidator(std::shared_ptr<formvalidator::FormValidator> validator, std::u16string_view member)
    : validator_(std::move(validator)), member_(member) {}

formvalidator::FormValidator& PageValidator::get() {
    if (!validator_)
        automation::raise(automation::err::ObjectNotSet,
                          u"address." + member_ + u": argument oFormValidatorPassed holds no FormValidator");
    return *validator_;
}

std::u16string PageValidator::hidden(std::u16string_view name, std::u16string_view value) {
    const std::u16string n(name);
    return get().Hidden(n, n, std::u16string(value));
}

void PageValidator::readonly(std::u16string_view name, std::u16string_view value) {
    get().Readonly(std::u16string(name), std::u16string(value), true);
}

std::u16string PageValidator::control(std::u16string_view type, std::u16string_view name, std::u16string_view style,
                                      std::u16string_view value, bool read_only, std::u16string_view additional) {
    const std::u16string n(name);
    // The value is passed as a text Variant even when it holds only digits.
    return get().Control(std::u16string(type), n, n, std::u16string(style), automation::Variant(std::u16string(value)),
                         read_only, false, std::u16string(additional));
}

}  // namespace contacts::builders
