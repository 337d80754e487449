// The drawing resolution a page picks from its frame rate: down at once when
// slow, up slowly when smooth, never past the screen's ratio nor under one.
#include <gtest/gtest.h>

#include "media/DrawScale.h"

namespace app::media {
namespace {

TEST(DrawScaleTest, ASlowPhoneDrawsFewerPixelsDownToOneACssPixel) {
  DrawScale scale(2.0);
  EXPECT_DOUBLE_EQ(scale.ratio(), 2.0) << "starts sharp";
  EXPECT_DOUBLE_EQ(scale.second(60), 2.0);
  const double lowered = scale.second(40);
  EXPECT_LT(lowered, 2.0);
  for (int i = 0; i < 20; ++i) scale.second(20);
  EXPECT_DOUBLE_EQ(scale.ratio(), DrawScale::kFloor);
}

TEST(DrawScaleTest, SmoothSecondsRaiseItBackToTheScreensRatioAndNoFurther) {
  DrawScale scale(2.0);
  for (int i = 0; i < 5; ++i) scale.second(30);
  const double low = scale.ratio();
  for (int i = 0; i < DrawScale::kSmoothSeconds - 1; ++i) EXPECT_DOUBLE_EQ(scale.second(60), low);
  EXPECT_GT(scale.second(60), low) << "after enough smooth seconds";
  for (int i = 0; i < 100; ++i) scale.second(60);
  EXPECT_DOUBLE_EQ(scale.ratio(), 2.0);
  // A second between slow and smooth neither lowers nor counts towards a raise.
  scale.second(40);
  const double mid = scale.ratio();
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(scale.second(57), mid);
}

TEST(DrawScaleTest, ARaiseThatFallsShortIsHeldBackSoThePictureDoesNotFlicker) {
  DrawScale scale(2.0);
  for (int i = 0; i < 3; ++i) scale.second(30);
  for (int i = 0; i < DrawScale::kSmoothSeconds; ++i) scale.second(60);
  const double raised = scale.ratio();
  scale.second(45);  // the raise was too much
  const double after = scale.ratio();
  EXPECT_LT(after, raised);
  for (int i = 0; i < DrawScale::kHoldSeconds - 1; ++i) EXPECT_DOUBLE_EQ(scale.second(60), after) << i;
  for (int i = 0; i < DrawScale::kSmoothSeconds + 1; ++i) scale.second(60);
  EXPECT_GT(scale.ratio(), after) << "tried again once the hold is over";
}

TEST(DrawScaleTest, AScreenWithALowerRatioCapsIt) {
  DrawScale scale(2.0);
  scale.set_ceiling(1.5);
  EXPECT_DOUBLE_EQ(scale.ratio(), 1.5);
  scale.set_ceiling(0.5);
  EXPECT_DOUBLE_EQ(scale.ratio(), DrawScale::kFloor) << "a screen under one pixel a CSS pixel draws at one";
  DrawScale low(0.75);
  EXPECT_DOUBLE_EQ(low.ratio(), DrawScale::kFloor);
}

}  // namespace
}  // namespace app::media
