#pragma once
// A program run by a test in a child process: what it writes on standard
// output and standard error is collected through pipes as it runs and after it
// was killed. It is waited for with a time limit (a hang fails the test instead
// of stopping it) or killed at a moment of the test's choosing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace engine {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  /// Starts `argv[0]` (a path) with these arguments.
  explicit ChildProcess(std::vector<std::string> argv) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    if (::pipe2(err, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      throw std::runtime_error("pipe2 failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
    if (spawned != 0) {
      pid_ = -1;
      close_pipes();
      throw std::runtime_error("cannot start " + argv[0]);
    }
  }
  ~ChildProcess() {
    kill_and_reap();
    close_pipes();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Reads what the child writes until `ready(output())` holds (true) or `limit` passes (false).
  template <class Ready>
  bool read_until(Ready ready, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!ready(output_)) {
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero() || (out_fd_ < 0 && err_fd_ < 0)) return false;
      read_for(std::min(std::chrono::milliseconds(5), std::chrono::ceil<std::chrono::milliseconds>(left)));
    }
    return true;
  }
  /// Waits until the output holds `bytes` bytes or `limit` passes. True when it does.
  bool wait_for_output(std::size_t bytes, Clock::duration limit) {
    return read_until([bytes](const std::string& out) { return out.size() >= bytes; }, limit);
  }

  /// Reads what the child writes until it exits (its wait status) or `limit` passes (nullopt; the
  /// child is then killed).
  std::optional<int> wait_for_exit(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (out_fd_ >= 0 || err_fd_ >= 0) {
      if (Clock::now() >= deadline) {
        kill_and_reap();
        return std::nullopt;
      }
      read_for(std::chrono::milliseconds(20));
    }
    return reap();
  }
  /// Waits for the child to end by itself, then reads the rest of its output. Returns the wait status.
  int wait() {
    while (out_fd_ >= 0 || err_fd_ >= 0) read_for(std::chrono::milliseconds(50));
    return reap();
  }

  /// Waits until the output holds `text` or `limit` passes. True when it does.
  bool wait_for_text(const std::string& text, Clock::duration limit) {
    return read_until([&text](const std::string& out) { return out.find(text) != std::string::npos; }, limit);
  }

  /// SIGKILL (if still running), then everything it wrote before it died. Returns the wait status.
  int kill_and_reap() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    return wait();
  }

  /// Everything read from its standard output and its standard error so far.
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }

 private:
  // Reads from both pipes for at most `wait`; a pipe at its end is closed.
  void read_for(std::chrono::milliseconds wait) {
    pollfd p[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (::poll(p, 2, static_cast<int>(wait.count())) <= 0) return;
    drain(p[0], out_fd_, output_);
    drain(p[1], err_fd_, errors_);
  }
  static void drain(const pollfd& p, int& fd, std::string& into) {
    if (fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(fd);
      fd = -1;
    }
  }
  int reap() {
    if (pid_ > 0) {
      while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
    }
    return status_;
  }
  void close_pipes() {
    for (int* fd : {&out_fd_, &err_fd_})
      if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
  }

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  int status_ = 0;
  std::string output_;
  std::string errors_;
};

}  // namespace engine
