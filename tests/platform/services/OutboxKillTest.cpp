// A child process appends records as fast as it can and is killed with SIGKILL
// at random moments. Each time, the outbox must open on every record the child
// had been told was stored, in order, plus at most the one it was writing, and
// every line left on disk must be a valid record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>

#include "../../support/ChildProcess.h"
#include "../../support/ScratchDirectory.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> whole_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(OutboxKillTest, AKilledAppendLosesNoStoredRecordAndLeavesOnlyValidLines) {
  ScratchDirectory dir;
  const fs::path file = dir / "outbox.jsonl";
  const unsigned seed = 0x0b0fu;
  std::mt19937 random(seed);
  std::vector<std::string> stored;  // every id a child was told was stored, in order
  constexpr int kRounds = 40;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    ChildProcess child({OUTBOX_APPEND_LOOP, file.string()});
    // Most rounds kill once appends are flowing; some kill at any moment from the start.
    if (round % 4 != 0) {
      ASSERT_TRUE(child.wait_for_output(1, std::chrono::seconds(30)));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(random)));
    const int status = child.kill_and_reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;
    const std::vector<std::string> acknowledged = whole_lines(child.output());
    stored.insert(stored.end(), acknowledged.begin(), acknowledged.end());

    Log log;
    ManualClock clock;
    Outbox outbox(log, clock);
    outbox.open(file);
    std::vector<std::string> ids;
    for (const OutboxRecord& r : outbox.records()) ids.push_back(r.id);
    // The record being written when the kill came may be there or not; nothing before it may be missing.
    ASSERT_GE(ids.size(), stored.size());
    ASSERT_LE(ids.size(), stored.size() + 1);
    ASSERT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(stored.size())),
              stored);
    stored = ids;
    std::istringstream lines(read_bytes(file));
    for (std::string line; std::getline(lines, line);) ASSERT_TRUE(is_outbox_line(line)) << line;
  }
  EXPECT_GT(stored.size(), static_cast<std::size_t>(kRounds)) << "the children stored records";
}

}  // namespace
}  // namespace engine
