#pragma once

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs `body` in a child process whose filesystem root is `root`, a folder of the test's own
// (chroot, inside a user namespace when not run as root): whatever a fault makes the body
// delete or overwrite, "/" included, lies inside that folder. For tests of refusals whose
// failure would otherwise reach the machine.
class Jail {
 public:
  struct Outcome {
    bool jailed = false;        // false: no child could be confined (`problem` says why)
    std::string problem;        // also set when the child crashed or hung
    std::vector<std::string> report;  // the lines `body` returned
  };

  static Outcome Run(const std::filesystem::path& root,
                     const std::function<std::vector<std::string>()>& body,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
    Outcome outcome;
    int fds[2];
    if (::pipe(fds) != 0) {
      outcome.problem = std::string("pipe: ") + std::strerror(errno);
      return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER) != 0) Refuse(fds[1], "no user namespace");
      if (::chroot(root.c_str()) != 0 || ::chdir("/") != 0) Refuse(fds[1], "cannot chroot");
      std::string text = "+";
      for (const std::string& line : body()) text += line + "\n";
      WriteAll(fds[1], text);
      ::_exit(0);
    }
    ::close(fds[1]);
    if (child < 0) {
      ::close(fds[0]);
      outcome.problem = std::string("fork: ") + std::strerror(errno);
      return outcome;
    }
    bool ended = false;
    const std::string text = ReadAll(fds[0], limit, ended);
    ::close(fds[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended) {
      outcome.jailed = true;
      outcome.problem = "the jailed child hung";
      return outcome;
    }
    if (text.rfind("!", 0) == 0) {
      outcome.problem = text.substr(1);
      return outcome;
    }
    outcome.jailed = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.rfind("+", 0) != 0) {
      outcome.problem = "the jailed child ended with status " + std::to_string(status);
      return outcome;
    }
    std::size_t at = 1;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      outcome.report.push_back(text.substr(at, end - at));
    return outcome;
  }

 private:
  [[noreturn]] static void Refuse(int fd, const std::string& why) {
    WriteAll(fd, "!" + why + ": " + std::strerror(errno));
    ::_exit(3);
  }
  static void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // What the child writes until it closes the pipe (`ended`), or until `limit` passes.
  static std::string ReadAll(int fd, std::chrono::seconds limit, bool& ended) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return text;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;
        return text;
      }
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
};

}  // namespace testsupport
