// The frame the windowed front ends share, against a front end that writes down what it is asked and a
// behaviour that writes down the step: the order of a frame, what ends a run, and a drawing that steps
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/GlFixture.h"
#include "app/window/FrameDriver.h"
#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"

namespace app::window {
namespace {

std::vector<std::string> journal;

std::string size_text(engine::Vec2 size) {
  return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

/// Notes each step of the engine with the screen size the step saw.
class StepRecorder : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<StepRecorder>&) {}
  void on_update() override { journal.push_back("step at " + size_text(engine().ui().screen_size())); }
};
BARBER_REGISTER(StepRecorder);

class RecordingHost : public FrameHost {
 public:
  engine::Vec2 screen_size() override {
    journal.push_back("screen");
    return screen;
  }
  bool take_input(engine::Engine&, engine::Vec2 given) override {
    journal.push_back("input on " + size_text(given));
    return player_stays;
  }
  void update_pointer(engine::Engine&) override { journal.push_back("pointer"); }
  std::string hint(engine::Engine&) const override {
    journal.push_back("hint");
    return "Click to look around";
  }

  engine::Vec2 screen{320, 180};
  bool player_stays = true;
};

class FrameDriverTest : public media::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(driver.renderer().init(window->shader_header(), error)) << error;
    engine.create_object("Recorder").add_component<StepRecorder>();
    journal.clear();
  }

  RecordingHost host;
  FrameDriver driver{host};
  engine::Engine engine;
};

TEST_F(FrameDriverTest, TheInputComesBeforeTheStepAndThePointerAndHintAfterIt) {
  ASSERT_TRUE(driver.frame(engine, 1.0 / 60));
  // The input is mapped onto the surface read first, and the step lays out on that same surface.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"screen", "input on 320x180", "step at 320x180", "pointer", "hint"}));
  journal.clear();
  host.screen = {200, 100};
  ASSERT_TRUE(driver.frame(engine, 1.0 / 60));
  EXPECT_EQ(journal,
            (std::vector<std::string>{"screen", "input on 200x100", "step at 200x100", "pointer", "hint"}));
}

TEST_F(FrameDriverTest, ThePlayerLeavingOrTheGameQuittingEndsTheRunAfterADrawnFrame) {
  struct Case {
    const char* what;
    bool player_stays;
    bool game_quits;
  };
  for (const Case& c : {Case{"the player leaves", false, false}, Case{"the game quits", true, true}}) {
    engine::Engine ended;
    host.player_stays = c.player_stays;
    if (c.game_quits) ended.quit();
    journal.clear();
    EXPECT_FALSE(driver.frame(ended, 1.0 / 60)) << c.what;
    EXPECT_EQ(ended.time().frame(), 1u) << c.what;
    EXPECT_EQ(journal.back(), "hint") << c.what << ": the last frame is drawn all the same";
  }
}

TEST_F(FrameDriverTest, ADrawingStepsNothingAndAsksForNoInputOrPointer) {
  host.screen = {240, 120};
  driver.draw(engine, 1.0 / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"screen"}));
  EXPECT_EQ(engine.time().frame(), 0u);
  EXPECT_EQ(engine.ui().screen_size(), engine::Vec2(240, 120)) << "laid out for the surface it is drawn on";
}

}  // namespace
}  // namespace app::window
