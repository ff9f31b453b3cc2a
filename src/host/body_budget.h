// The memory all connections together may hold in request bodies being read. A request takes its
// share when its head announces the body's length (a chunked body as it grows) and gives it back
// when its page has run, so a crowd of clients stalling large bodies cannot grow the host without
// bound: past the budget a request is answered 503 with Retry-After instead of being read.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace host {

class BodyBudget {
public:
    explicit BodyBudget(size_t bytes) : limit_(bytes) {}
    BodyBudget(const BodyBudget&) = delete;
    BodyBudget& operator=(const BodyBudget&) = delete;

    // One request's share; released when the last copy goes.
    class Share {
    public:
        explicit Share(BodyBudget& budget) : budget_(budget) {}
        ~Share() { budget_.in_use_.fetch_sub(held_, std::memory_order_relaxed); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        // Grows the share to bytes; false (and unchanged) when the budget cannot give that much.
        bool grow_to(size_t bytes);

    private:
        BodyBudget& budget_;
        size_t held_ = 0;
    };

    size_t in_use() const { return in_use_.load(std::memory_order_relaxed); }

private:
    const size_t limit_;
    std::atomic<size_t> in_use_{0};
};

}  // namespace host
