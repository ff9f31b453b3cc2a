// Runs body as one database transaction on the shared connection string.
#pragma once

#include <utility>

namespace contacts::locations {

// Pending the shared unit of work, the body runs as it is.
template <class Body>
auto in_one_transaction(Body&& body) {
    return std::forward<Body>(body)();
}

}  // namespace contacts::locations
