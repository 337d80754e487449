// A child process commits increasing values as fast as it can and is killed
// with SIGKILL at random moments. Each time, a fresh store must open quietly on
// one whole commit: the last one the child finished or the one it was making.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "../log/LogLines.h"
#include "CommitLoopKeys.h"
#include "ScratchDirectory.h"
#include "platform/log/Log.h"
#include "platform/state/PreferenceStore.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The helper program, its reports read from a pipe.
class CommitLoop {
 public:
  CommitLoop(const fs::path& directory, std::int32_t first_value) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    reports_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = PREFS_COMMIT_LOOP;
    std::string dir = directory.string();
    std::string first = std::to_string(first_value);
    char* argv[] = {program.data(), dir.data(), first.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
      ::close(reports_);
      throw std::runtime_error("cannot start " + program);
    }
  }
  ~CommitLoop() {
    kill_and_reap();
    ::close(reports_);
  }
  CommitLoop(const CommitLoop&) = delete;
  CommitLoop& operator=(const CommitLoop&) = delete;

  /// Waits for the first report; false when none came within `limit`.
  bool wait_for_first_report(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!last_ && Clock::now() < deadline) {
      pollfd p{reports_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && !read_some()) break;
    }
    return last_.has_value();
  }

  /// SIGKILL, then every report the child wrote before it died. Returns the wait status.
  int kill_and_reap() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      while (read_some()) {
      }
    }
    return status_;
  }

  /// The last value whose commit returned in the child.
  std::optional<std::int32_t> last() const { return last_; }

 private:
  // False at the end of the stream.
  bool read_some() {
    char buffer[4096];
    ssize_t n = ::read(reports_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    std::size_t whole = pending_.size() / sizeof(std::int32_t) * sizeof(std::int32_t);
    if (whole > 0) {
      std::int32_t value;
      std::memcpy(&value, pending_.data() + whole - sizeof value, sizeof value);
      last_ = value;
      pending_.erase(0, whole);
    }
    return true;
  }

  pid_t pid_ = -1;
  int reports_ = -1;
  int status_ = 0;
  std::string pending_;
  std::optional<std::int32_t> last_;
};

TEST(PreferenceStoreKillTest, AKilledCommitLeavesTheOldOrTheNewValues) {
  ScratchDirectory dir;
  {
    Log log;
    PreferenceStore store(log);
    store.open(dir.path());
    commit_loop::store_round(store, 0);
    ASSERT_TRUE(store.commit());
  }
  const std::set<std::string> expected_files = {"prefs.json", "prefs.json.bak"};
  const unsigned seed = 0x5eedu;
  std::mt19937 random(seed);
  constexpr int kRounds = 50;
  std::int32_t held = 0;  // what the store held when the child started
  int rounds_killed_mid_stream = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    CommitLoop child(dir.path(), held + 1);
    // Even rounds kill at any moment from the start, odd rounds once commits are flowing.
    const bool mid_stream = round % 2 == 1;
    if (mid_stream) {
      ASSERT_TRUE(child.wait_for_first_report(std::chrono::seconds(30)))
          << "the child never finished a commit";
      ++rounds_killed_mid_stream;
    }
    std::uniform_int_distribution<int> delay_us(0, mid_stream ? 3000 : 30000);
    // The pipe holds thousands of reports, far more than the child makes meanwhile.
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    const int status = child.kill_and_reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;

    Log log;
    PreferenceStore store(log);
    store.open(dir.path());
    EXPECT_THAT(log_lines(log), ::testing::IsEmpty()) << "recovery must need no warning";
    ASSERT_EQ(commit_loop::check_round(store), "");
    const std::int32_t value = store.get_int(commit_loop::kCounter);
    const std::int32_t finished = child.last().value_or(held);
    EXPECT_TRUE(value == finished || value == finished + 1)
        << "holds " << value << ", the child had finished " << finished << " and started from " << held;
    EXPECT_GE(value, held);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(expected_files.count(entry.path().filename().string())) << entry.path();
    held = value;
  }
  EXPECT_GE(held, rounds_killed_mid_stream) << "every mid-stream round committed at least once";
}

}  // namespace
}  // namespace engine
