/*
 * Runs named periodic jobs on one background thread, which sleeps between due times and then runs
 * what is due. The job list and the stop flag are shared under one mutex, but the jobs themselves
 * run outside it, so a long job holds up neither add() nor run_all_now(). A job that throws an
 * automation::Error or a std::exception loses only that run, and the thread goes on.
 */
#include "host/maintenance.h"

#include <algorithm>
#include <cstdio>

#include "automation/error.h"
#include "automation/strings.h"
#include "host/session_store.h"
#include "shared/module_state.h"

namespace host {

// thread_ is declared last in the class, so the mutex, the list and the flag are built before
// work() starts using them.
Maintenance::Maintenance(std::string connection_string)
    : connection_string_(std::move(connection_string)), thread_([this] { work(); }) {}

Maintenance::~Maintenance() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Maintenance::add(std::string name, std::chrono::milliseconds every, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(name), every, std::move(job), std::chrono::steady_clock::now() + every});
    }
    changed_.notify_all();
}

void Maintenance::run_all_now() {
    // Works on a copy so the lock is free while the jobs run. Due times are not touched, so the
    // thread keeps its own schedule.
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs = jobs_;
    }
    for (const Job& job : jobs) run_logged(job);
}

void Maintenance::run_logged(const Job& job) {
    try {
        job.run();
    } catch (const automation::Error& e) {
        std::fprintf(stderr, "tamberlo257 serve: maintenance job '%s' failed: %s\n", job.name.c_str(),
                     automation::to_utf8(e.description()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamberlo257 serve: maintenance job '%s' failed: %s\n", job.name.c_str(), e.what());
    }
}

void Maintenance::work() {
    if (!connection_string_.empty()) shared::SetSharedConnectionString(automation::from_utf8(connection_string_));
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = std::chrono::steady_clock::time_point::max();
        for (const Job& job : jobs_) next = std::min(next, job.due);
        auto ready = [&] {
            if (stopping_) return true;
            auto now = std::chrono::steady_clock::now();
            return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now; });
        };
        if (next == std::chrono::steady_clock::time_point::max())
            changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        else
            changed_.wait_until(lock, next, ready);
        if (stopping_) break;
        auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < jobs_.size() && !stopping_; ++i) {
            if (jobs_[i].due > now) continue;
            // Counted from this pass, not from the old due time, so a late job does not run twice
            // to catch up: every 60 s, due at 100, in a pass begun at 130, it is next due at 190.
            jobs_[i].due = now + jobs_[i].every;
            Job job = jobs_[i];  // a copy: add() may grow the list while the job runs
            lock.unlock();
            run_logged(job);
            lock.lock();
        }
    }
}

void add_host_jobs(Maintenance& maintenance) {
    maintenance.add("expired sessions", std::chrono::minutes(1), [] { remove_expired_sessions(); });
}

}  // namespace host
