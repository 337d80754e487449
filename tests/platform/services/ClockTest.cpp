// The manual clock stands still until moved, and moves by exactly what it is told.
#include <gtest/gtest.h>

#include "platform/services/Clock.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(ManualClockTest, StandsStillUntilMovedThenMovesExactly) {
  const Clock::TimePoint start(1'000'000s);
  ManualClock clock(start);
  EXPECT_EQ(clock.now(), start);
  EXPECT_EQ(clock.now(), start);
  clock.advance(1500ms);
  EXPECT_EQ(clock.now(), start + 1500ms);
  clock.advance(-500ms);
  EXPECT_EQ(clock.now(), start + 1s);
  clock.set(start - 24h);
  EXPECT_EQ(clock.now(), start - 24h);
  clock.advance(24h);
  EXPECT_EQ(clock.now(), start);
}

TEST(ManualClockTest, WorksThroughTheClockInterface) {
  ManualClock manual;
  const Clock& clock = manual;
  const Clock::TimePoint before = clock.now();
  manual.advance(250ms);
  EXPECT_EQ(clock.now() - before, 250ms);
}

}  // namespace
}  // namespace engine
