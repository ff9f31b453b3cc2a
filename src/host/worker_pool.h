// A fixed set of threads that run posted jobs in the order they came. The page host runs each page
// from start to end on one of them, so a thread's module state carries from one page to the next.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class WorkerPool {
public:
    // on_start runs once on each thread before its first job.
    WorkerPool(int threads, std::function<void()> on_start);
    ~WorkerPool();  // lets running jobs end, drops the ones not started, joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);

private:
    void work();

    std::function<void()> on_start_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<size_t> pending_{0};  // jobs_.size(), read without the lock
    static constexpr std::chrono::microseconds kLookBeforeSleeping{100};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace host
