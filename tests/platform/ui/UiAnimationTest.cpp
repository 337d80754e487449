// The UI animation clock that game code starts and stops with the enabled flag.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiAnimation.h"

namespace engine {
namespace {

// Steps the engine by a fixed sixtieth of a second, so that elapsed time can be checked as a
// number of frames times this constant, first across switching off and on, then with game time
// stopped.
constexpr double kFrame = 1.0 / 60;

class UiAnimationTest : public ui_test::UiTest {};

TEST_F(UiAnimationTest, ElapsedRunsWhileOnStopsWhileOffAndRestartsWhenSwitchedOn) {
  auto& hint = engine.create_object("Hint").add_component<UiAnimation>();
  for (int i = 0; i < 30; ++i) engine.step(kFrame);
  EXPECT_NEAR(hint.elapsed(), 30 * kFrame, 1e-4);

  hint.set_enabled(false);
  for (int i = 0; i < 10; ++i) engine.step(kFrame);
  EXPECT_NEAR(hint.elapsed(), 30 * kFrame, 1e-4) << "switched off: holds still";

  hint.set_enabled(true);
  // Read before another step, so the switch itself must reset the clock, not the next frame.
  EXPECT_EQ(hint.elapsed(), 0.0f);
  for (int i = 0; i < 6; ++i) engine.step(kFrame);
  EXPECT_NEAR(hint.elapsed(), 6 * kFrame, 1e-4);

  hint.object().set_active(false);
  hint.object().set_active(true);
  EXPECT_EQ(hint.elapsed(), 0.0f) << "an object shown again starts its animation again";
}

TEST_F(UiAnimationTest, RunsOnPauseMenusWhileGameTimeIsStopped) {
  auto& pulse = engine.create_object("ResumeButton").add_component<UiAnimation>();
  // Twelve steps must still add 0.2 seconds, so the clock cannot follow scaled time.
  engine.time().set_time_scale(0);
  for (int i = 0; i < 12; ++i) engine.step(kFrame);
  EXPECT_NEAR(pulse.elapsed(), 12 * kFrame, 1e-4);
}

}  // namespace
}  // namespace engine
