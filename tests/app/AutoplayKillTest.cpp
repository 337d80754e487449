// The game serves customers while this test kills it with SIGKILL at random moments, 320 times in all (four
// shards of 80, each on a save of its own). After every kill a fresh start reads the save without a
// warning, its coins never go back past the last payment the game reported, and it holds one whole commit:
// the coins, the mission and the tutorial stage always agree. Every line of the outboxes is a whole
// record, and no record found after one kill is missing after the next (nothing sends them in a
// headless run).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>

#include "../support/ChildProcess.h"
#include "../support/LogLines.h"
#include "../support/ScratchDirectory.h"
#include "platform/log/Log.h"
#include "platform/services/Outbox.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The coins of the last "customer N: ..., coins X" line, printed once the payment is committed.
std::optional<std::int32_t> last_reported_coins(const std::string& out) {
  static const std::regex line(R"(customer \d+: .*, coins (-?\d+)\n)");
  std::optional<std::int32_t> coins;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
    coins = std::stoi((*it)[1]);
  return coins;
}

class AutoplayKillTest : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayKillTest, EveryKillLeavesTheLastCommitWhole) {
  constexpr int kRounds = 80;
  const unsigned seed = 0x6b11u + static_cast<unsigned>(GetParam());
  std::mt19937 random(seed);
  // Kills fall anywhere from start-up to a few customers in, whatever the speed of this build: the first
  // round measures how long the first customer takes.
  std::uniform_int_distribution<long> delay(0, 1);
  engine::ScratchDirectory data;
  std::int32_t held = 0;  // the coins on disk when the round began
  int rounds_with_a_payment = 0;
  std::map<std::string, std::vector<std::string>> outbox_lines;  // the whole lines after the last kill

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    // No service outside the machine, nor one a developer may be running: nothing listens on port 1.
    engine::ChildProcess game({BARBERSHOP, "--headless", "--quiet", "--autoplay", "100000", "--seed",
                               std::to_string(round), "--data-dir", data.path().string(), "--setting",
                               "remote_config_url=http://127.0.0.1:1/config", "--setting",
                               "internet_check_url=http://127.0.0.1:1/check", "--setting",
                               "collector_url=http://127.0.0.1:1/collect"});
    if (round == 0) {
      const auto start = std::chrono::steady_clock::now();
      ASSERT_TRUE(game.read_until([](const std::string& out) { return last_reported_coins(out).has_value(); },
                                  std::chrono::seconds(60)))
          << "no customer was served\n"
          << game.errors();
      const auto first =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      delay = std::uniform_int_distribution<long>(0, 3 * first.count());
    } else {
      // Every other round waits for a payment first, so that kills after one are certain however
      // loaded the machine is; the others fall anywhere from start-up on.
      if (round % 2 == 1) {
        ASSERT_TRUE(
            game.read_until([](const std::string& out) { return last_reported_coins(out).has_value(); },
                            std::chrono::seconds(60)))
            << "no customer was served\n"
            << game.errors();
      }
      game.read_until([](const std::string&) { return false; }, std::chrono::microseconds(delay(random)));
    }
    const int status = game.kill_and_reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game stopped by itself: " << status << "\n"
        << game.output() << game.errors();

    engine::Log log;
    engine::PreferenceStore store(log);
    store.open(data.path());
    EXPECT_THAT(engine::log_lines(log), ::testing::IsEmpty()) << "recovery must need no warning";
    const std::int32_t coins = store.get_int(PrefKeys::Coin);
    const std::optional<std::int32_t> reported = last_reported_coins(game.output());
    const std::int32_t floor = reported.value_or(held);
    rounds_with_a_payment += reported ? 1 : 0;
    // The payment being made when the kill came may be on disk, not yet reported.
    EXPECT_TRUE(coins == floor || coins == floor + 100)
        << "holds " << coins << ", the game had reported " << floor << " and started from " << held;
    const std::int32_t missions = coins / 100;
    EXPECT_EQ(coins % 100, 0) << coins;
    EXPECT_EQ(store.get_int(PrefKeys::MissionNumber), missions) << "one commit, not parts of two";
    EXPECT_EQ(store.get_int(PrefKeys::Tutorial), missions);
    EXPECT_EQ(store.get_int(PrefKeys::TutorialComplete), missions >= 1 ? 1 : 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(data.path()))
      EXPECT_THAT(entry.path().filename().string(),
                  ::testing::AnyOf("prefs.json", "prefs.json.bak", "prefs.json.tmp", "prefs.json.bak.tmp",
                                   "log.txt", "log.txt.1", "outbox", "install-id", "install-id.tmp"));
    for (const char* name : {"analytics", "attribution"}) {
      const fs::path file = data / "outbox" / (std::string(name) + ".jsonl");
      // A line cut by the kill is set aside when the outbox opens again; every line before it is whole.
      const std::string text = engine::read_bytes(file);
      std::vector<std::string> on_disk;
      for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        on_disk.push_back(text.substr(start, end - start));
      for (const std::string& line : on_disk)
        EXPECT_TRUE(engine::is_outbox_line(line)) << file << ": " << line;
      std::vector<std::string>& before = outbox_lines[name];
      ASSERT_GE(on_disk.size(), before.size()) << file << ": records went missing";
      EXPECT_TRUE(std::equal(before.begin(), before.end(), on_disk.begin())) << file << ": records changed";
      before = on_disk;
    }
    if (HasFailure()) break;
    held = coins;
  }
  EXPECT_GE(rounds_with_a_payment, kRounds / 2) << "half the kills fall after a customer was paid";
}

INSTANTIATE_TEST_SUITE_P(Shards, AutoplayKillTest, ::testing::Range(0, 4));

}  // namespace
}  // namespace app
