// A frame of the gameplay scene in play allocates nothing: with the customer
// seated, the razor at work on the beard and the UI up, as a player has it,
// every frame reuses the memory of the frames before. The count is the
// allocator's own (malloc and its kin, C++ included), on the game's thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../support/AllocationCounter.h"
#include "../support/OfflineGame.h"
#include "app/GameSession.h"
#include "app/script/ScenarioRunner.h"
#include "app/script/ScenarioScript.h"
#include "gameplay/Customer.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/ToolTrigerSystem.h"
#include "media/GameViewReader.h"
#include "media/WorkProgress.h"
#include "platform/ui/UiImage.h"

namespace {

class SteadyFrameTest : public ::testing::TestWithParam<bool> {
 protected:
  /// The game brought to tests/data/gameplay/razor-at-work.scn; with a data directory when `saved`, so that
  /// the log file and the save are written as in a real run.
  void SetUp() override {
    app::AppOptions o = app::offline_game_options();
    if (GetParam()) {
      std::string dir = (std::filesystem::temp_directory_path() / "steady-frame-XXXXXX").string();
      ASSERT_NE(mkdtemp(dir.data()), nullptr);
      data_dir = dir;
      o.data_dir = data_dir;
    }
    session = std::make_unique<app::GameSession>(o);
    std::ostringstream out;
    app::ScenarioRunner runner(*session, out, out, false);
    app::ScenarioScript script;
    std::string error;
    ASSERT_TRUE(script.read_file(BARBER_IN_PLAY_SCRIPT, error)) << error;
    ASSERT_EQ(runner.run(script), 0) << out.str();
  }
  void TearDown() override {
    session.reset();
    std::error_code ec;
    if (!data_dir.empty()) std::filesystem::remove_all(data_dir, ec);
  }

  std::filesystem::path data_dir;
  std::unique_ptr<app::GameSession> session;
};

TEST_P(SteadyFrameTest, AFrameInPlayAllocatesNothing) {
  engine::Engine& engine = *session->engine();
  engine::UiImage& bar = *engine.find_single<ShaveSystem>()->TaskFillImage;
  // The bar fills in ten seconds: it is set back now and then, so that every frame is a working one.
  int frame = 0;
  auto play = [&] {
    if (frame++ % 300 == 0) bar.set_fill_amount(0.1f);
    session->step();
  };
  // Ten seconds first: the objective finishes typing itself out, and what fills up once (the log's and
  // the controllers' records, the physics' working lists) does so.
  for (int i = 0; i < 600; ++i) play();
  ASSERT_TRUE(engine.find_single<ToolTrigerSystem>()->booliscutting) << "the razor is at work";

  const std::uint64_t before = allocation::count();
  for (int i = 0; i < 1200; ++i) play();
  EXPECT_EQ(allocation::count() - before, 0u) << "heap allocations in 1,200 frames of play";
  EXPECT_TRUE(engine.find_single<ToolTrigerSystem>()->booliscutting) << "still at work";
}

// The work drawn on the customer is taken from the game every drawn frame, and reuses its room as well.
TEST_P(SteadyFrameTest, TheWorkDrawnEachFrameAllocatesNothing) {
  engine::Engine& engine = *session->engine();
  engine::UiImage& bar = *engine.find_single<ShaveSystem>()->TaskFillImage;
  app::media::WorkProgress work;
  int frame = 0;
  auto play = [&] {
    if (frame++ % 300 == 0) bar.set_fill_amount(0.1f);
    session->step();
    work.update(engine, frame / 60.0);
  };
  for (int i = 0; i < 600; ++i) play();
  const Customer* customer = app::media::read_game_view(engine).look;
  ASSERT_TRUE(customer && customer->DefaultBeard);
  ASSERT_GT(work.wear(*customer->DefaultBeard), 0.0f) << "the razor wears the beard";

  const std::uint64_t before = allocation::count();
  for (int i = 0; i < 1200; ++i) play();
  EXPECT_EQ(allocation::count() - before, 0u) << "heap allocations in 1,200 frames of work drawn";
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndSaved, SteadyFrameTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithLogFileAndSave" : "InMemory"; });

}  // namespace
