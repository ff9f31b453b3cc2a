// Debian's nginx as a plain process for one test: its own configuration, prefix and pid file in a
// folder of its own, proxying to loopback ports (round robin when there are several); the
// X-Forwarded-Proto it sends says https, as a TLS front's $scheme would. Stopped with the object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace test_support {

inline constexpr const char* kNginxProgram = "/usr/sbin/nginx";

// A loopback port free at the moment of asking.
int free_loopback_port();

class NginxProcess {
public:
    NginxProcess(const std::filesystem::path& dir, const std::vector<int>& backends);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;
    int port() const { return port_; }
    bool answering() const;

private:
    std::filesystem::path dir_;
    int port_;
    pid_t pid_ = -1;
};

}  // namespace test_support
