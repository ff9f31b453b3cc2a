// The page host's background maintenance: one thread that runs periodic jobs (removing expired
// sessions, old stored forms, ...) off the request path. serve makes one and adds its jobs:
//
//   host::Maintenance maintenance(connection_string);
//   host::add_host_jobs(maintenance);                       // expired sessions, every minute
//   maintenance.add("stored forms", std::chrono::minutes(10), [] { ... });
//
// A job first runs one interval after it was added, then every interval, on the maintenance
// thread, whose shared connection string is the one given (so components and the database helpers
// work there as on a worker). A job that throws is named on standard error and runs again at its
// next time. Jobs may be added at any time; the destructor waits for a running job and stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class Maintenance {
public:
    explicit Maintenance(std::string connection_string);
    ~Maintenance();
    Maintenance(const Maintenance&) = delete;
    Maintenance& operator=(const Maintenance&) = delete;

    void add(std::string name, std::chrono::milliseconds every, std::function<void()> job);
    // Runs every job now, on the calling thread (tests, tools).
    void run_all_now();

private:
    struct Job {
        std::string name;
        std::chrono::milliseconds every;
        std::function<void()> run;
        std::chrono::steady_clock::time_point due;
    };
    void work();
    static void run_logged(const Job& job);

    std::string connection_string_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

// The host's own jobs: expired sessions removed every minute.
void add_host_jobs(Maintenance& maintenance);

}  // namespace host
