// How long a page may run and how much JavaScript memory it may take. serve sets the defaults
// (--script-timeout, --page-memory); a page changes its own time limit with Server.ScriptTimeout.
// A page past either limit is stopped: its engine is interrupted, the page fails with the error
// automation::err::ScriptTimedOut or OutOfMemory, and its objects (with any transaction they hold
// open) end as at the end of any page.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace host {

struct PageLimits {
    std::chrono::seconds script_timeout{90};
    size_t memory_bytes = size_t{256} << 20;
};

void set_default_page_limits(const PageLimits& limits);
PageLimits default_page_limits();

// The running page's time limit on this thread (the default when no page runs), and its deadline
// (time_point::max() when no page runs).
std::chrono::seconds page_script_timeout();
void set_page_script_timeout(std::chrono::seconds timeout);
std::chrono::steady_clock::time_point page_deadline();

}  // namespace host

namespace host {

// For the engine: the clock of the page that starts and ends on this thread.
void start_page_clock();
void stop_page_clock();

}  // namespace host
