#include "host/worker_pool.h"

#include "base/spin_wait.h"

namespace host {

WorkerPool::WorkerPool(int threads, std::function<void()> on_start) : on_start_(std::move(on_start)) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        pending_.fetch_add(1, std::memory_order_relaxed);
    }
    ready_.notify_one();
}

void WorkerPool::work() {
    if (on_start_) on_start_();
    for (;;) {
        // A page is usually followed at once by the next request of the same client: a worker that
        // looks for it a moment before it sleeps is spared a wake-up on the request's path.
        base::spin_until([this] { return pending_.load(std::memory_order_relaxed) > 0; }, kLookBeforeSleeping);
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;  // jobs not started are dropped: their connections are closing
            job = std::move(jobs_.front());
            jobs_.pop_front();
            pending_.fetch_sub(1, std::memory_order_relaxed);
        }
        job();
    }
}

}  // namespace host
