// Waiting a moment by looking rather than by sleeping, where what is awaited usually comes within
// microseconds: a thread that sleeps must be woken, which costs more than the wait itself.
#pragma once

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace shared {

// Looks at ready() until it is true or for at most `for_at_most`; whether it became true.
template <class Ready>
bool spin_until(Ready&& ready, std::chrono::microseconds for_at_most) {
    const auto until = std::chrono::steady_clock::now() + for_at_most;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }
}

}  // namespace shared
