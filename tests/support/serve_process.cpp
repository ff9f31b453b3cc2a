/*
 * Starts the program with its standard error on a pipe, reads that pipe until the line naming the
 * port appears, then hands it to a reader thread that collects the log. stop() and the destructor
 * both finish through ended(), which reaps the process and joins the thread. Once the thread runs,
 * log_ is shared and guarded by mutex_.
 */
#include "support/serve_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

ServeProcess::ServeProcess(const std::vector<std::string>& args) {
    int err[2];
    if (::pipe(err) != 0) throw std::runtime_error("no pipe");
    const std::string program = TAMBERLO257_BINARY_DIR "/tamberlo257";
    std::vector<std::string> all = {program, "serve", "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    // With the parent's write end closed, reading meets the end of the pipe once the program is
    // gone; otherwise the reader would never finish.
    err_ = err[0];
    const std::string marker = "listening on http://127.0.0.1:";
    char chunk[512];
    for (;;) {
        size_t at = log_.find(marker);
        if (at != std::string::npos && log_.find('/', at + marker.size()) != std::string::npos) {
            port_ = std::stoi(log_.substr(at + marker.size()));
            break;
        }
        ssize_t n = ::read(err_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("serve did not start: " + log_);
        log_.append(chunk, static_cast<size_t>(n));
    }
    reader_ = std::thread([this] {
        char chunk[4096];
        for (ssize_t n; (n = ::read(err_, chunk, sizeof chunk)) > 0;) {
            std::lock_guard lock(mutex_);
            log_.append(chunk, static_cast<size_t>(n));
        }
    });
}

ServeProcess::~ServeProcess() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    ended();
    if (err_ >= 0) ::close(err_);
}

int ServeProcess::ended() {
    int status = -1;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    // Clearing pid_ lets the destructor call this again after stop() without signalling or
    // awaiting a process number that is no longer ours.
    pid_ = -1;
    // The program's end closes the pipe: the reader has the whole log then.
    if (reader_.joinable()) reader_.join();
    return status;
}

int ServeProcess::stop(int signal, int wait_seconds) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
    pid_t done = 0;
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        ::usleep(20'000);
    // A program that overran its time keeps its pid_, so that ended() reaps it after the kill; one
    // already reaped by the loop must not be waited for again.
    if (done == 0) {
        ::kill(pid_, SIGKILL);
        status = -1;
    } else {
        pid_ = -1;
    }
    ended();
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServeProcess::log() {
    std::lock_guard lock(mutex_);
    return log_;
}

}  // namespace test_support
