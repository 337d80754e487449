// Whole numbers as the game's "F0" labels show them: halves go away from zero.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/NumberText.h"

namespace engine {
namespace {

TEST(NumberTextTest, EveryHalfStepOfAPercentageRoundsUp) {
  char out[32];
  // 0, 0.5, 1, ... 100: a half shows the next whole number (0.5 is 1, 12.5 is 13), as "F0" writes it.
  for (int halves = 0; halves <= 200; ++halves) {
    SCOPED_TRACE(halves);
    EXPECT_EQ(std::string(whole_number_text(halves * 0.5, out)), std::to_string((halves + 1) / 2));
  }
}

TEST(NumberTextTest, HalvesGoAwayFromZeroAndTheRestToTheNearest) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-0.5, "-1"},      {-2.5, "-3"},  {12.499999, "12"},
      {12.500001, "13"}, {99.5, "100"}, {1e9 + 0.5, "1000000001"},
      {0.25, "0"},       {0.75, "1"},
  };
  char out[32];
  for (const auto& c : cases) EXPECT_STREQ(whole_number_text(c.value, out), c.text) << c.value;
}

}  // namespace
}  // namespace engine
