// The platform error number an action raises, 0 when it raises none.
#pragma once

#include <functional>

#include "automation/error.h"

namespace test_support {

inline int error_number_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const automation::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace test_support
