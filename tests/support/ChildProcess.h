#pragma once
// A program run in a child process for tests that kill it: what it writes on
// standard output is collected through a pipe, also after it was killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace engine {

class ChildProcess {
 public:
  /// Starts `argv[0]` with these arguments; its standard error stays the test's.
  explicit ChildProcess(std::vector<std::string> argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    output_fd_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
      ::close(output_fd_);
      throw std::runtime_error("cannot start " + argv[0]);
    }
  }
  ~ChildProcess() {
    kill_and_reap();
    ::close(output_fd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Reads what is there; waits until the output holds `bytes` bytes or `limit` passes. True when it does.
  bool wait_for_output(std::size_t bytes, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.size() < bytes && std::chrono::steady_clock::now() < deadline) {
      pollfd p{output_fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && !read_some()) break;
    }
    return output_.size() >= bytes;
  }

  /// SIGKILL (if still running), then everything it wrote before it died. Returns the wait status.
  int kill_and_reap() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      return reap();
    }
    return status_;
  }
  /// Waits for the child to end by itself, then reads the rest of its output. Returns the wait status.
  int wait() { return pid_ > 0 ? reap() : status_; }

  /// Everything read from its standard output so far.
  const std::string& output() const { return output_; }

 private:
  int reap() {
    while (read_some()) {
    }
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status_;
  }
  // False at the end of the stream.
  bool read_some() {
    char buffer[4096];
    ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int output_fd_ = -1;
  int status_ = 0;
  std::string output_;
};

}  // namespace engine
