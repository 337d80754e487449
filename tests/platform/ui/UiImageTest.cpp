// Fill amount of images: always in 0..1, so a loading bar ends exactly full.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiImage.h"

namespace engine {
namespace {

// Drives the fill amount through its setter and through scene data, and checks that what is read
// back lies in 0..1.
class UiImageTest : public ui_test::UiTest {
 protected:
  UiImage& image() { return engine.create_object("Bar").add_component<UiImage>(); }
};

TEST_F(UiImageTest, TenStepsOfATenthFromEmptyEndExactlyFull) {
  float raw = 0;
  for (int i = 0; i < 10; ++i) raw += 0.1f;
  ASSERT_GT(raw, 1.0f) << "single precision overshoots, which is what the clamp is for";

  UiImage& bar = image();
  bar.set_fill_amount(0);
  // Each step starts from the value read back. The ninth leaves slightly more than 0.9, so the
  // tenth passes 1 and must be cut to exactly 1.
  for (int i = 0; i < 10; ++i) bar.set_fill_amount(bar.fill_amount() + 0.1f);
  EXPECT_EQ(bar.fill_amount(), 1.0f);
}

TEST_F(UiImageTest, SetterClampsAndTurnsNaNIntoZero) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float given, kept;
  } cases[] = {{0.25f, 0.25f}, {0, 0},    {1, 1},     {-0.5f, 0},
               {1.5f, 1},      {kInf, 1}, {-kInf, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  UiImage& bar = image();
  for (const auto& c : cases) {
    // No row expects 0.5, so a setter that ignored the given value would be caught.
    bar.set_fill_amount(0.5f);
    bar.set_fill_amount(c.given);
    EXPECT_EQ(bar.fill_amount(), c.kept) << "given " << c.given;
  }
}

TEST_F(UiImageTest, SceneDataOutOfRangeIsClampedWhenCreated) {
  SceneObject& o = engine.create_object("Bar");
  // Inactive while the field is filled, so the 3 is already in place when activation has to clamp
  // it.
  o.set_active(false);
  UiImage& bar = o.add_component<UiImage>();
  ui_test::set_scene_field(bar, "fill_amount", 3.0f);
  o.set_active(true);
  EXPECT_EQ(bar.fill_amount(), 1.0f);
}

}  // namespace
}  // namespace engine
