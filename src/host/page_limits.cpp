/*
 * Keeps the default limits for the whole process in atomics and, for each thread, a clock of the
 * page it runs. Starting the clock copies the default timeout, so a later change of the defaults
 * leaves a running page alone.
 */
#include "host/page_limits.h"

#include <atomic>

namespace host {

namespace {

std::atomic<int64_t> default_timeout_seconds{90};
std::atomic<size_t> default_memory_bytes{size_t{256} << 20};

struct PageClock {
    bool running = false;
    std::chrono::steady_clock::time_point started;
    std::chrono::seconds timeout{90};
};
thread_local PageClock page_clock;

}  // namespace

void set_default_page_limits(const PageLimits& limits) {
    default_timeout_seconds = limits.script_timeout.count();
    default_memory_bytes = limits.memory_bytes;
}

PageLimits default_page_limits() {
    return {std::chrono::seconds(default_timeout_seconds.load()), default_memory_bytes.load()};
}

std::chrono::seconds page_script_timeout() {
    return page_clock.running ? page_clock.timeout : default_page_limits().script_timeout;
}

void set_page_script_timeout(std::chrono::seconds timeout) {
    page_clock.timeout = timeout;
}

std::chrono::steady_clock::time_point page_deadline() {
    if (!page_clock.running) return std::chrono::steady_clock::time_point::max();
    // Counted from the page's start, not from the moment the timeout was changed: a page that has
    // run 80 s and sets 100 has 20 s left.
    return page_clock.started + page_clock.timeout;
}

void start_page_clock() {
    page_clock = {true, std::chrono::steady_clock::now(), default_page_limits().script_timeout};
}

void stop_page_clock() {
    page_clock.running = false;
}

}  // namespace host
