// The gameplay scene as the desktop front end draws it, offscreen: each check
// compares a frame with one where the thing looked for is taken away, so it
// holds whatever the lighting and the scene's colours are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptReference.h"
#include "app/desktop/DesktopApp.h"
#include "app/media/FrameCapture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

class GameplaySceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    data = std::filesystem::path(::testing::TempDir()) / ("gameplay_draw_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    DesktopOptions desktop;
    desktop.width = kWidth;
    desktop.height = kHeight;
    desktop.hidden = true;
    app = std::make_unique<desktop::DesktopApp>(desktop);
    ASSERT_TRUE(app->ok()) << app->error();
    AppOptions options;
    options.mode = AppOptions::Mode::Headless;
    options.scenes_dir = BARBER_SCENES;
    options.config = BARBER_CONFIG;
    options.data_dir = data;
    options.quiet = true;
    session = std::make_unique<GameSession>(options);
    session->on_frame = [this](engine::Engine& e) { app->draw(e, 1.0 / 60); };
    runner = std::make_unique<ScenarioRunner>(*session, out, err, false);
    run("launch ShaveGamePlay");
  }
  void TearDown() override {
    runner.reset();
    session.reset();
    app.reset();
    std::filesystem::remove_all(data);
  }

  void run(const std::string& text) {
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(script.read_text(text, "test", error)) << error;
    for (const ScriptLine& line : script.lines())
      ASSERT_EQ(runner->execute(line, "test"), ScenarioRunner::Outcome::Ok) << text << "\n" << err.str();
  }
  engine::Engine& engine() { return *session->engine(); }
  /// Draws the engine as it stands now and reads the picture back.
  media::Image frame() {
    app->draw(engine(), 0);
    return media::capture_frame(kWidth, kHeight);
  }
  /// Pixels of a box around `centre` that differ clearly between two frames.
  static int changed(const media::Image& a, const media::Image& b, engine::Vec2 centre, int half) {
    int n = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
      for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
        const auto p = a.at(x, y), q = b.at(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
      }
    return n;
  }
  engine::Vec2 on_screen(engine::SceneObject& o) {
    engine::Vec2 p;
    EXPECT_TRUE(engine().main_camera()->world_to_screen(o.transform().position(), {kWidth, kHeight}, p));
    return p;
  }
  engine::SceneObject& find(const std::string& name) {
    engine::SceneObject* o = engine().find_object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  std::filesystem::path data;
  std::unique_ptr<desktop::DesktopApp> app;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<ScenarioRunner> runner;
  std::ostringstream out, err;
};

TEST_F(GameplaySceneTest, TheSeatedCustomerIsSeenInFrontOfTheChair) {
  run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "aim tag:shirt\nframes 1");
  engine::SceneObject* customer = engine().find_object("male");
  ASSERT_NE(customer, nullptr);
  const engine::Vec2 torso = {kWidth / 2.0f, kHeight / 2.0f};  // the view is turned onto the shirt
  const media::Image with = frame();
  customer->set_active(false);
  const media::Image without = frame();
  customer->set_active(true);
  EXPECT_GT(changed(with, without, torso, 10), 21 * 21 / 2)
      << "the customer's shirt is in the middle of the view";
}

TEST_F(GameplaySceneTest, ControlsAreDrawnWhereTheirRectanglesSay) {
  run("until active MissionManager.ObjectivePanel == true 60\npress "
      "control:MissionManager.Objectiveok\nframes 1");
  run("walk-to name:scissor0\naim name:scissor0\nframes 2\nexpect active ShaveSystem.PickButton == true");
  const ScriptReference::Result pick = ScriptReference::resolve(engine(), "ShaveSystem.PickButton");
  ASSERT_EQ(pick.status, ScriptReference::Status::Found);
  engine::SceneObject& button = *pick.target.as_object();
  const engine::UiSystem::ScreenRect rect = engine().ui().screen_rect(button);
  const media::Image shown = frame();
  button.set_active(false);
  const media::Image hidden = frame();
  button.set_active(true);
  const int half = static_cast<int>(std::min(rect.size.x, rect.size.y) / 2) - 2;
  EXPECT_GT(changed(shown, hidden, rect.centre(), half), half * half) << "inside the rectangle";
  const engine::Vec2 outside = {rect.min.x - 12, rect.min.y - 12};
  EXPECT_EQ(changed(shown, hidden, outside, 4), 0) << "nothing outside it";
}

TEST_F(GameplaySceneTest, TheAimedStandItemIsOutlined) {
  run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "walk-to name:scissor0\naim name:scissor0\nframes 2\nexpect enabled name:scissor0.Outline == true");
  engine::SceneObject& scissors = find("scissor0");
  auto* outline = scissors.get_component<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  const media::Image lit = frame();
  outline->set_enabled(false);
  const media::Image plain = frame();
  const engine::Vec2 at = on_screen(scissors);
  const int rim = changed(lit, plain, at, 60);
  EXPECT_GT(rim, 40) << "a rim of outline pixels around the scissors";
  // The rim has the outline's colour.
  const media::Rgba want = media::Rgba::from(outline->colour);
  int coloured = 0;
  for (int y = static_cast<int>(at.y) - 60; y <= static_cast<int>(at.y) + 60; ++y)
    for (int x = static_cast<int>(at.x) - 60; x <= static_cast<int>(at.x) + 60; ++x) {
      const auto p = lit.at(x, y), q = plain.at(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 60) continue;
      if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 90) ++coloured;
    }
  EXPECT_GT(coloured, rim / 2);
}

TEST_F(GameplaySceneTest, ARefusedSaveShowsAShortNoticeAndPlayGoesOn) {
  run("until active MissionManager.ObjectivePanel == true 60");
  const media::Image before = frame();
  // The data directory gives way to a file: no commit can be written from now on.
  const std::filesystem::path moved = data.string() + ".moved";
  std::filesystem::rename(data, moved);
  { std::ofstream(data) << "in the way"; }
  engine().prefs().set_int("Coin", 5);
  run("frames 1");
  const media::Image shown = frame();
  // The notice's band at the top edge, with its orange line along the bottom and white text.
  const float scale = engine().ui().scale();
  const int line_y = static_cast<int>(kHeight * 0.02f + 52 * scale);  // the band's bottom edge
  auto orange_on_line = [&](const media::Image& image) {
    int most = 0;
    for (int y = line_y - 3; y <= line_y + 1; ++y) {
      int n = 0;
      for (int x = 0; x < kWidth; ++x) {
        const auto p = image.at(x, y);
        n += p.r > 200 && p.g > 100 && p.g < 170 && p.b < 90 ? 1 : 0;
      }
      most = std::max(most, n);
    }
    return most;
  };
  EXPECT_GT(orange_on_line(shown), kWidth / 4) << "the notice is drawn";
  int ink = 0;
  for (int y = static_cast<int>(kHeight * 0.02f + 12 * scale); y < line_y - 4; ++y)
    for (int x = kWidth / 2 - 80; x <= kWidth / 2 + 80; ++x) ink += shown.at(x, y).r > 150 ? 1 : 0;
  EXPECT_GT(ink, 50) << "with white text on it";
  EXPECT_EQ(changed(shown, before, {kWidth * 0.5f, kHeight * 0.75f}, 40), 0) << "nothing below it changes";

  // Play goes on under it, and it goes away by itself.
  run("press control:MissionManager.Objectiveok\nseconds 5\nexpect active MissionManager.ObjectivePanel == "
      "false");
  EXPECT_EQ(orange_on_line(frame()), 0) << "gone after a few seconds";
  std::filesystem::remove(data);
  std::filesystem::rename(moved, data);
}

}  // namespace
}  // namespace app
