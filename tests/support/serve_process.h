// A `tamberlo257 serve` program running for one test: started with the given arguments on a free
// loopback port, stopped (SIGKILL) when the object goes. The server's log is kept for checks, read
// as it comes by a thread of its own: a host that logs every request never waits for the test.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class ServeProcess {
public:
    // args follow "serve --listen 127.0.0.1:0"; throws std::runtime_error when it does not start.
    explicit ServeProcess(const std::vector<std::string>& args);
    ~ServeProcess();
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Sends the signal and waits for the program to end (at most wait_seconds, then SIGKILL); its
    // exit code, or -1 when it did not exit by itself.
    int stop(int signal, int wait_seconds);
    // What the server wrote to standard error so far (all of it once the program has ended).
    std::string log();

private:
    // Waits for the program's end (already signalled) and for the rest of its log.
    int ended();

    pid_t pid_ = -1;
    int err_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string log_;
    std::thread reader_;
};

}  // namespace test_support
