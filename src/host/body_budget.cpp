/*
 * Grows a request's share of the common byte budget with a compare-and-swap loop, without a mutex.
 */
#include "host/body_budget.h"

namespace host {

bool BodyBudget::Share::grow_to(size_t bytes) {
    if (bytes <= held_) return true;
    const size_t more = bytes - held_;
    size_t now = budget_.in_use_.load(std::memory_order_relaxed);
    do {
        // A failed exchange reloads now, so the limit is tested again against the current total.
        if (now + more > budget_.limit_) return false;
    } while (!budget_.in_use_.compare_exchange_weak(now, now + more, std::memory_order_relaxed));
    held_ = bytes;
    return true;
}

}  // namespace host
