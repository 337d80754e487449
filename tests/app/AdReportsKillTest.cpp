// The game is killed with SIGKILL again and again while it plays with ads on
// and reports them. After every kill each outbox holds only valid records (the
// record being written may be cut, and the next start sets it aside), and every
// record the game had stored before the kill (it prints each one's id once it
// is on disk) is there, in the order it was made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "../support/ChildProcess.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

namespace {

namespace fs = std::filesystem;

// Banners and the rectangle refresh every second, so that a kill falls among reports.
constexpr const char* kAdsSetting =
    R"(ad_network={"fill_rate":1,"banner":{"refresh_seconds":1},"mrec":{"refresh_seconds":1}})";

// The lines of a file; `cut` tells whether the last one lacks its newline.
std::vector<std::string> lines_of(const fs::path& file, bool& cut) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::istringstream split(bytes);
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  cut = !bytes.empty() && bytes.back() != '\n';
  return lines;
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
    engine::ChildProcess game({BARBERSHOP,   "--headless",
                               "--quiet",    "--print-reports",
                               "--seed",     std::to_string(round),
                               "--data-dir", data.string(),
                               "--config",   BARBER_CONFIG,
                               "--scenes",   BARBER_SCENES,
                               "--setting",  kAdsSetting,
                               "--setting",  "remote_config_url=http://127.0.0.1:1/config",
                               "--setting",  "internet_check_url=http://127.0.0.1:1/check",
                               "--setting",  "collector_url=http://127.0.0.1:1/collect",
                               "--script",   BARBER_ADS_DATA "/start-ads.scn",
                               "--autoplay", "100000"});
    // Most rounds kill once the ads' reports are flowing; every fourth at any moment from the start.
    if (round % 4 != 0) {
      ASSERT_TRUE(game.wait_for_text("report analytics ", std::chrono::seconds(60)))
          << "the game reported no ad: " << game.output();
      ++killed_while_reporting;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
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
      const fs::path file = data / "outbox" / (std::string(outbox) + ".jsonl");
      // As the kill left it: whole records, but for the one being written, which a kill between two
      // pages of its write can cut.
      bool cut = false;
      std::vector<std::string> lines = lines_of(file, cut);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() || !cut) {
          ASSERT_TRUE(engine::is_outbox_line(lines[i])) << lines[i];
        }
      }
      // As the next start finds it: only records, every stored one there in the order it was made; a
      // record on disk whose id the kill kept from being printed may sit between.
      {
        engine::Log log;
        engine::ManualClock clock;
        engine::Outbox(log, clock).open(file);
      }
      lines = lines_of(file, cut);
      ASSERT_FALSE(cut);
      std::vector<std::string> on_disk;
      for (const std::string& line : lines) {
        ASSERT_TRUE(engine::is_outbox_line(line)) << line;
        on_disk.push_back(nlohmann::json::parse(line)["id"].get<std::string>());
      }
      std::size_t next = 0;
      for (const std::string& id : on_disk)
        if (next < stored[outbox].size() && id == stored[outbox][next]) ++next;
      ASSERT_EQ(next, stored[outbox].size()) << "missing: " << stored[outbox][next];
      ASSERT_LE(on_disk.size(), stored[outbox].size() + static_cast<std::size_t>(round + 1));
    }
  }
  EXPECT_GE(stored["analytics"].size(), static_cast<std::size_t>(killed_while_reporting))
      << "the kills fell among the ads' reports";
  fs::remove_all(data);
}

}  // namespace
