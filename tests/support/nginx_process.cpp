/*
 * Writes an nginx configuration into the test's folder, starts nginx on it as a child process and
 * waits until its port accepts connections. The port is chosen before the configuration is
 * written, since the listen line needs it. The destructor asks nginx to end and waits for it, so
 * no process outlives the object.
 */
#include "support/nginx_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/http_client.h"

namespace test_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int free_loopback_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The address was bound with port 0, so the kernel chose the port and getsockname reads it
    // back.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

NginxProcess::NginxProcess(const fs::path& dir, const std::vector<int>& backends)
    : dir_(dir), port_(free_loopback_port()) {
    fs::create_directories(dir_ / "logs");
    std::ofstream conf(dir_ / "nginx.conf");
    conf << "worker_processes 1;\npid " << (dir_ / "nginx.pid").string() << ";\nerror_log "
         << (dir_ / "logs/error.log").string() << ";\nevents { worker_connections 512; }\nhttp {\n  access_log off;\n";
    // These folders are moved under dir_ so that nginx need not write to its built-in ones, which
    // an ordinary user may not be allowed to use.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        conf << "  " << kind << "_temp_path " << (dir_ / kind).string() << ";\n";
    conf << "  upstream hosts {\n";
    for (int backend : backends) conf << "    server 127.0.0.1:" << backend << " max_fails=1 fail_timeout=30s;\n";
    // Keeping upstream connections open needs both HTTP/1.1 and the emptied Connection header
    // below, as nginx otherwise sends "close".
    conf << "    keepalive 16;\n  }\n  server {\n    listen 127.0.0.1:" << port_
         << ";\n    location / {\n      proxy_pass http://hosts;\n      proxy_http_version 1.1;\n"
            "      proxy_set_header Connection \"\";\n"
            "      proxy_set_header Host $host;\n"
            "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
            "      proxy_set_header X-Forwarded-Proto https;\n"
            "      proxy_next_upstream error timeout;\n"
            "    }\n  }\n}\n";
    // Closing flushes the file before the child reads it.
    conf.close();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
        // "daemon off" keeps nginx from detaching, so pid_ is the master process that the
        // destructor signals.
        const std::string prefix = dir_.string(), file = (dir_ / "nginx.conf").string();
        ::execl(kNginxProgram, kNginxProgram, "-p", prefix.c_str(), "-c", file.c_str(), "-g", "daemon off;",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // At most 200 waits of 25 ms, about 5 s; after that the constructor returns anyway, and
    // answering() tells the caller.
    for (int i = 0; i < 200 && !answering(); ++i) std::this_thread::sleep_for(25ms);
}

NginxProcess::~NginxProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool NginxProcess::answering() const {
    try {
        test_http::Connection probe(port_);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace test_support
