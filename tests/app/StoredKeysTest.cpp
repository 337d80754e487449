// Whatever a stored key holds (an older save, a damaged one mended by hand, a save from elsewhere), a
// customer can still be served and paid, and the payment reaches the disk.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "../support/OfflineGame.h"
#include "../support/ScratchDirectory.h"
#include "app/GameSession.h"
#include "app/script/Autoplay.h"
#include "platform/log/Log.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace app {
namespace {

using Stored = std::vector<std::pair<std::string_view, std::int32_t>>;

// Serves one customer on a save that holds `stored`; returns the coins on disk afterwards.
std::int32_t serve_one(const Stored& stored, std::string& output) {
  engine::ScratchDirectory data;
  std::int32_t coins_before = 0;
  {
    engine::Log log;
    engine::PreferenceStore store(log);
    store.open(data.path());
    for (const auto& [key, value] : stored) store.set_int(key, value);
    coins_before = store.get_int(PrefKeys::Coin);
    EXPECT_TRUE(store.commit());
  }
  AppOptions options = offline_game_options();
  options.data_dir = data.path();
  GameSession session(options);
  std::ostringstream out, err;
  const int result = Autoplay(session, out, err, 3, false).run(1);
  output = out.str() + err.str();
  EXPECT_EQ(result, 0) << output;
  session = GameSession(options);  // the engine ends and commits
  engine::Log log;
  engine::PreferenceStore reread(log);
  reread.open(data.path());
  const std::int32_t expected = coins_before > std::numeric_limits<std::int32_t>::max() - 100
                                    ? std::numeric_limits<std::int32_t>::max()
                                    : coins_before + 100;
  EXPECT_EQ(reread.get_int(PrefKeys::Coin), expected) << output;
  return reread.get_int(PrefKeys::Coin);
}

class EveryStoredKey : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryStoredKey, AtAnyValueStillLetsACustomerBeServed) {
  // 3 is left out: "MissionNumber" 3 before the tutorial is complete is the table's own free-play mission,
  // which by the game's rule completes nothing until the tutorial is done.
  for (const std::int32_t value :
       {-1, 2, 4, 99, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(std::string(GetParam()) + " = " + std::to_string(value));
    std::string output;
    serve_one({{GetParam(), value}}, output);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EveryStoredKey,
                         ::testing::Values(PrefKeys::Coin, PrefKeys::MissionNumber, PrefKeys::Tutorial,
                                           PrefKeys::TutorialComplete, PrefKeys::Tool, PrefKeys::Music,
                                           PrefKeys::Vibration, PrefKeys::RemoveAds, PrefKeys::ConsentAd,
                                           PrefKeys::Reward),
                         [](const auto& info) { return std::string(info.param); });

// The progression keys out of step with each other, as no run of the game leaves them.
TEST(StoredKeys, ProgressionKeysOutOfStepStillLetACustomerBeServed) {
  const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  const std::vector<Stored> cases = {
      {{PrefKeys::MissionNumber, 99}, {PrefKeys::Tutorial, 5}, {PrefKeys::TutorialComplete, 0}},
      {{PrefKeys::MissionNumber, -1}, {PrefKeys::Tutorial, lowest}, {PrefKeys::TutorialComplete, 2}},
      {{PrefKeys::MissionNumber, lowest}, {PrefKeys::Tutorial, -1}, {PrefKeys::TutorialComplete, 1}},
  };
  for (const Stored& stored : cases) {
    SCOPED_TRACE(std::to_string(stored[0].second) + ", " + std::to_string(stored[1].second) + ", " +
                 std::to_string(stored[2].second));
    std::string output;
    serve_one(stored, output);
  }
}

}  // namespace
}  // namespace app
