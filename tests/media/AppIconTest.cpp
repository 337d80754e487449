// The page's icon: its sizes, the corners a launcher shows or masks, and the
// scissors kept inside a maskable icon's safe circle.
#include <gtest/gtest.h>

#include <cmath>

#include "media/AppIcon.h"

namespace app::media {
namespace {

// Tells bare ground from drawing for both tests. The match is exact and needs full opacity, so a
// blended edge pixel counts as drawing.
bool ground(const Rgba& p) {
  return p.r == AppIcon::kGround.r && p.g == AppIcon::kGround.g && p.b == AppIcon::kGround.b && p.a == 255;
}

TEST(AppIconTest, APlainIconHasRoundCornersAndAMaskableOneIsFullBleed) {
  for (const int size : {192, 512}) {
    const Image plain = AppIcon::paint(size, false);
    ASSERT_EQ(plain.width(), size);
    ASSERT_EQ(plain.height(), size);
    EXPECT_EQ(plain.at(1, 1).a, 0) << "a rounded corner at " << size;
    EXPECT_TRUE(ground(plain.at(size / 2, 3))) << "the ground along the top edge at " << size;
  }
  const Image maskable = AppIcon::paint(512, true);
  // Naming the first pair's type is enough for the rest; 511 is the last pixel of 512.
  for (const auto& [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}})
    EXPECT_TRUE(ground(maskable.at(x, y))) << x << "," << y;
}

TEST(AppIconTest, EverythingAMaskableIconShowsIsInsideItsSafeCircle) {
  const int size = 512;
  const Image icon = AppIcon::paint(size, true);
  int red = 0, outside = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgba p = icon.at(x, y);
      red += p.r > 150 && p.g < 80 && p.b < 80;
      // Half a pixel is added to measure from pixel centres, so columns 0 and 511 both lie 255.5
      // from the middle.
      const float from_centre = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
      if (!ground(p) && from_centre > AppIcon::kSafeRadius * size) ++outside;
    }
  // Without this count an icon of bare ground would pass, having nothing outside the circle.
  EXPECT_GT(red, 500) << "the scissors' red rings";
  EXPECT_EQ(outside, 0) << "pixels other than the ground outside the safe circle";
}

}  // namespace
}  // namespace app::media
