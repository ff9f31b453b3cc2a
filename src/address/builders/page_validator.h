// The page's FormValidator as the builders use it: hidden carry-over fields and validator-rendered
// controls. A builder takes the validator on entry; an empty reference fails only where it is
// first used, with an error naming the member and the argument.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formvalidator/form_validator.h"

namespace contacts::builders {

class PageValidator {
public:
    // member names the builder in errors ("BuildAddress").
    PageValidator(std::shared_ptr<formvalidator::FormValidator> validator, std::u16string_view member);

    // The validator's Hidden with name and id equal; the value is registered with the form.
    std::u16string hidden(std::u16string_view name, std::u16string_view value);
    // Registers a read-only value the builder writes as markup of its own.
    void readonly(std::u16string_view name, std::u16string_view value);
    // The validator's Control with name and id equal.
    std::u16string control(std::u16string_view type, std::u16string_view name, std::u16string_view style,
                           std::u16string_view value, bool read_only, std::u16string_view additional = {});

private:
    formvalidator::FormValidator& get();
    std::shared_ptr<formvalidator::FormValidator> validator_;
    std::u16string member_;
};

}  // namespace contacts::builders
