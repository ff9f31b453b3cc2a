// Runs a cleanup when its scope ends, however it ends (return, raise): for resources that have no
// owner type of their own, and for state that must be put back after a step that may fail. A
// cleanup that fails itself is dropped: it runs while an error may be leaving the scope, and that
// error, the cause, is the one the caller hears of.
#pragma once

#include <utility>

namespace base {

template <class Cleanup>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (!armed_) return;
        try {
            cleanup_();
        } catch (...) {
        }
    }
    // The step succeeded: the cleanup is not wanted after all.
    void dismiss() { armed_ = false; }

private:
    Cleanup cleanup_;
    bool armed_ = true;
};

}  // namespace base
