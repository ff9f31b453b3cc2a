// Waiting a moment by looking rather than by sleeping, where what is awaited usually comes within
// microseconds: a thread that sleeps must be woken, which costs more than the wait itself. At most
// half the machine's cores look at once; the threads beyond that sleep at once, so that looking
// never takes a core from the thread being waited for.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace base {

namespace detail {
inline std::atomic<int> spinning{0};
inline const int most_spinning = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
}  // namespace detail

// Looks at ready() until it is true or for at most `for_at_most`; whether it became true.
template <class Ready>
bool spin_until(Ready&& ready, std::chrono::microseconds for_at_most) {
    if (ready()) return true;
    if (detail::spinning.fetch_add(1, std::memory_order_relaxed) >= detail::most_spinning) {
        detail::spinning.fetch_sub(1, std::memory_order_relaxed);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + for_at_most;
    bool became = false;
    while (!(became = ready()) && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }
    detail::spinning.fetch_sub(1, std::memory_order_relaxed);
    return became;
}

}  // namespace base
