// A child process commits increasing values as fast as it can and is killed
// with SIGKILL at random moments. Each time, a fresh store must open quietly on
// one whole commit: the last one the child finished or the one it was making.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "../../support/ChildProcess.h"
#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "CommitLoopKeys.h"
#include "platform/log/Log.h"
#include "platform/state/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The helper program; its reports are 4-byte values.
class CommitLoop {
 public:
  CommitLoop(const fs::path& directory, std::int32_t first_value)
      : child_({PREFS_COMMIT_LOOP, directory.string(), std::to_string(first_value)}) {}

  /// Waits for the first report; false when none came within `limit`.
  bool wait_for_first_report(std::chrono::milliseconds limit) {
    return child_.wait_for_output(sizeof(std::int32_t), limit);
  }
  /// SIGKILL, then every report the child wrote before it died. Returns the wait status.
  int kill_and_reap() { return child_.kill_and_reap(); }

  /// The last value whose commit returned in the child.
  std::optional<std::int32_t> last() const {
    const std::string& out = child_.output();
    const std::size_t whole = out.size() / sizeof(std::int32_t) * sizeof(std::int32_t);
    if (whole == 0) return std::nullopt;
    std::int32_t value;
    std::memcpy(&value, out.data() + whole - sizeof value, sizeof value);
    return value;
  }

 private:
  ChildProcess child_;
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
