// The game is killed with SIGKILL again and again while it plays with ads on
// and reports them. After every kill each outbox holds only valid records, and
// every record the game had stored before the kill (it prints each one's id
// once it is on disk) is there, in the order it was made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "../support/ChildProcess.h"
#include "platform/services/Outbox.h"

namespace {

namespace fs = std::filesystem;

// Banners and the rectangle refresh every second, so that a kill falls among reports.
constexpr const char* kAdsSetting =
    R"(ad_network={"fill_rate":1,"banner":{"refresh_seconds":1},"mrec":{"refresh_seconds":1}})";

std::vector<std::string> ids_in(const fs::path& file, std::string& bad_line) {
  std::vector<std::string> ids;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!engine::is_outbox_line(line)) {
      bad_line = line;
      continue;
    }
    ids.push_back(nlohmann::json::parse(line)["id"].get<std::string>());
  }
  return ids;
}

TEST(AdReportsKillTest, AGameKilledWhileItReportsAdsLosesNoStoredRecordAndLeavesOnlyValidLines) {
  const fs::path data = fs::path(::testing::TempDir()) / ("ad-kills-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const unsigned seed = 0xadu;
  std::mt19937 random(seed);
  std::map<std::string, std::vector<std::string>> stored;  // per outbox, every id the game printed, in order
  constexpr int kRounds = 200;
  int killed_while_reporting = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    engine::ChildProcess game({BARBERSHOP, "--headless", "--quiet", "--print-reports", "--seed",
                               std::to_string(round), "--data-dir", data.string(), "--config", BARBER_CONFIG,
                               "--scenes", BARBER_SCENES, "--setting", kAdsSetting, "--script",
                               BARBER_ADS_DATA "/start-ads.scn", "--autoplay", "100000"});
    // Most rounds kill once reports are flowing; every fourth at any moment from the start.
    if (round % 4 != 0) {
      ASSERT_TRUE(game.wait_for_output(std::string("report ").size() + 20, std::chrono::seconds(60)))
          << "the game reported nothing: " << game.output();
      ++killed_while_reporting;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
    const int status = game.kill_and_reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game stopped by itself:\n"
                                                                    << game.output();
    std::istringstream lines(game.output());
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string word, outbox, id;
      // A line cut by the kill has no newline and was never read here as a whole one.
      if (lines.eof() || !(words >> word >> outbox >> id) || word != "report") continue;
      stored[outbox].push_back(id);
    }
    for (const char* outbox : {"analytics", "attribution"}) {
      SCOPED_TRACE(outbox);
      std::string bad_line;
      const std::vector<std::string> on_disk =
          ids_in(data / "outbox" / (std::string(outbox) + ".jsonl"), bad_line);
      ASSERT_EQ(bad_line, "") << "a line that is not a record";
      // In the order they were made; a record on disk whose id the kill kept from being printed may sit
      // between.
      std::size_t next = 0;
      for (const std::string& id : on_disk)
        if (next < stored[outbox].size() && id == stored[outbox][next]) ++next;
      ASSERT_EQ(next, stored[outbox].size()) << "missing: " << stored[outbox][next];
      ASSERT_LE(on_disk.size(), stored[outbox].size() + static_cast<std::size_t>(round + 1));
    }
  }
  EXPECT_GE(killed_while_reporting, kRounds / 2);
  EXPECT_GT(stored["analytics"].size(), static_cast<std::size_t>(kRounds)) << "the kills fell among reports";
  fs::remove_all(data);
}

}  // namespace
