#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TempFolder.h"

namespace testsupport {

// A real nginx on 127.0.0.1 and a free port, serving `root()`, with its config, pid file, logs
// and temporary folders in a folder of its own. Runs in the foreground as one process, so
// stopping it (or killing it mid-transfer) is a single signal to the child. `extraConfig` goes
// inside the server block.
class NginxServer {
 public:
  explicit NginxServer(std::string extraConfig = "")
      : folder_("nginx"), extraConfig_(std::move(extraConfig)) {
    std::filesystem::create_directories(root());
    Write(std::string(kSyncPath).substr(1), "");
    Start();
  }
  ~NginxServer() { Stop(); }
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::filesystem::path root() const { return folder_.path() / "www"; }
  int port() const { return port_; }
  std::string Url(std::string_view path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
  }

  // Starts again on the same port after Stop or Kill (a new free port the first time).
  void Start() {
    if (pid_ > 0) return;
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (port_ == 0 || attempt > 0) port_ = FreePort();
      WriteConfig();
      pid_ = ::fork();
      if (pid_ < 0) throw std::runtime_error("fork failed");
      if (pid_ == 0) {
        const std::string prefix = folder_.str() + "/";
        const std::string conf = prefix + "nginx.conf";
        const std::string errors = prefix + "error.log";
        ::execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
      }
      if (WaitReady()) return;
      Reap(SIGKILL);
    }
    throw std::runtime_error("nginx did not start: " + ErrorLog());
  }

  void Stop() { Reap(SIGTERM); }
  // Ends the server at once, cutting every transfer.
  void Kill() { Reap(SIGKILL); }

  void Write(const std::string& relative, std::string_view content) const {
    const std::filesystem::path path = root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  void Write(const std::string& relative, std::span<const std::uint8_t> bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  // Request paths (query included) in the order served, one per access-log line. nginx logs a
  // request just after sending its answer, so a client may hold the answer before the line is
  // written: a running server first answers one request of its own, which its single process
  // handles only after logging every earlier one.
  std::vector<std::string> Requests() const {
    if (pid_ > 0) Sync();
    std::ifstream in(folder_.path() / "access.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (line != kSyncPath) lines.push_back(line);
    }
    return lines;
  }
  // What one answer moved: its request path (query included), status and body bytes sent.
  struct Served {
    std::string path;
    int status = 0;
    std::uint64_t bytes = 0;
  };
  // Every answer logged so far, in the order served (see Requests).
  std::vector<Served> Answers() const {
    if (pid_ > 0) Sync();
    std::ifstream in(folder_.path() / "sent.log");
    std::vector<Served> answers;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      Served served;
      if ((fields >> served.path >> served.status >> served.bytes) && served.path != kSyncPath)
        answers.push_back(std::move(served));
    }
    return answers;
  }
  std::string ErrorLog() const {
    std::ifstream in(folder_.path() / "error.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static constexpr const char* kSyncPath = "/.sync";

  void Sync() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = std::string("GET ") + kSyncPath + " HTTP/1.0\r\n\r\n";
      if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
        char buffer[512];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
      }
    }
    ::close(fd);
  }

  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd);
      throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
  }

  void WriteConfig() const {
    const std::string dir = folder_.str();
    std::ofstream conf(folder_.path() / "nginx.conf", std::ios::trunc);
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log warn;\n"
         << "events { worker_connections 512; }\nhttp {\n"
         << "  default_type application/octet-stream;\n"
         << "  log_format plain '$request_uri';\n"
         << "  access_log " << dir << "/access.log plain;\n"
         << "  log_format sent '$request_uri $status $body_bytes_sent';\n"
         << "  access_log " << dir << "/sent.log sent;\n"
         << "  client_body_temp_path " << dir << "/body;\n"
         << "  proxy_temp_path " << dir << "/proxy;\n"
         << "  fastcgi_temp_path " << dir << "/fastcgi;\n"
         << "  uwsgi_temp_path " << dir << "/uwsgi;\n"
         << "  scgi_temp_path " << dir << "/scgi;\n"
         << "  keepalive_requests 100000;\n"
         << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << dir << "/www;\n"
         << "    " << extraConfig_ << "\n  }\n}\n";
  }

  bool WaitReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(port_));
      const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Signals the server and waits for it; one that outlives a polite stop by 2 s is killed.
  void Reap(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
  }

  TempFolder folder_;
  std::string extraConfig_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace testsupport
