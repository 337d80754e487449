// Slider values stay in range, and the wiring hears real changes only.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiSlider.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiSliderTest : public ui_test::UiTest {
 protected:
  UiSliderTest()
      : slider(engine.create_object("Volume").add_component<UiSlider>()),
        recorder(engine.create_object("Listener").add_component<ui_test::CallRecorder>()) {
    // The range is set before the wiring is attached, so a value moved by it is not recorded.
    slider.set_range(0, 10);
    slider.on_value_changed.push_back(ui_test::wire(recorder, "record", 7));
  }
  UiSlider& slider;
  ui_test::CallRecorder& recorder;
};

TEST_F(UiSliderTest, SetterClampsToTheRangeAndRoundsWithWholeNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Whole numbers round inside the range: 2.5 in 0.5..2.5 would round to 3, which is outside, so 2
  // is kept, and 0.5 becomes 1. Between 0.2 and 0.8 there is no whole number, so 0.7 stays as
  // given. NaN falls to the minimum.
  const struct {
    float min, max;
    bool whole;
    float given, kept;
  } cases[] = {{0, 10, false, 4.5f, 4.5f},  {0, 10, false, 15, 10},        {0, 10, false, -3, 0},
               {0, 10, false, nan, 0},      {0, 10, true, 4.4f, 4},        {0, 10, true, 4.6f, 5},
               {0, 10, true, 12.7f, 10},    {0, 10, true, -0.4f, 0},       {0.5f, 2.5f, true, 2.5f, 2},
               {0.5f, 2.5f, true, 0.5f, 1}, {0.2f, 0.8f, true, 0.7f, 0.7f}};
  for (const auto& c : cases) {
    // Rounding is off while the range and start value are set, so the flag from the row before
    // cannot alter them.
    slider.set_whole_numbers(false);
    slider.set_range(c.min, c.max);
    slider.set_value(c.max);  // a known start, so a setter that ignores its input shows
    slider.set_whole_numbers(c.whole);
    slider.set_value(c.given);
    EXPECT_EQ(slider.value(), c.kept)
        << c.min << ".." << c.max << " given " << c.given << (c.whole ? " in whole numbers" : "");
  }
}

TEST_F(UiSliderTest, WiringRunsOnlyOnARealChange) {
  slider.set_value(5);
  EXPECT_THAT(recorder.calls, ElementsAre(7));
  slider.set_value(5);
  EXPECT_THAT(recorder.calls, ElementsAre(7)) << "same value";
  slider.set_value(25);
  EXPECT_EQ(slider.value(), 10);
  slider.set_value(30);
  EXPECT_THAT(recorder.calls, ElementsAre(7, 7)) << "both clamp to 10: one change";
  // The value stands at 10, so the new maximum of 8 pulls it down and counts as the third change.
  slider.set_range(0, 8);
  EXPECT_EQ(slider.value(), 8);
  EXPECT_EQ(recorder.calls.size(), 3u) << "a narrower range moved the value";
  slider.set_range(-20, 20);
  EXPECT_EQ(recorder.calls.size(), 3u) << "a wider range leaves the value alone";
}

TEST_F(UiSliderTest, SceneDataOutsideTheRangeIsClampedOnCreateWithoutRunningTheWiring) {
  SceneObject& o = engine.create_object("Sensitivity");
  o.set_active(false);
  UiSlider& loaded = o.add_component<UiSlider>();
  // set_scene_field writes through a pointer cast to the type of the given value, so that type
  // must match the field's exactly: a plain 1 would store an int in a float.
  ui_test::set_scene_field(loaded, "min_value", 1.0f);
  ui_test::set_scene_field(loaded, "max_value", 3.0f);
  ui_test::set_scene_field(loaded, "value", 9.0f);
  ui_test::set_scene_field(loaded, "on_value_changed",
                           std::vector<Wiring>{ui_test::wire(recorder, "record")});
  // Activation brings the 9 down to 3; had the wiring run, its default argument 0 would be in the
  // calls.
  o.set_active(true);
  EXPECT_EQ(loaded.value(), 3.0f);
  EXPECT_THAT(recorder.calls, IsEmpty());
}

TEST_F(UiSliderTest, ReversedRangeInSceneDataIsLoggedAndTakenInOrder) {
  SceneObject& o = engine.create_object("Broken");
  o.set_active(false);
  UiSlider& loaded = o.add_component<UiSlider>();
  ui_test::set_scene_field(loaded, "min_value", 5.0f);
  ui_test::set_scene_field(loaded, "max_value", 2.0f);
  ui_test::set_scene_field(loaded, "value", 0.0f);
  // Taken before the activation, so that the search below skips older records.
  const std::uint64_t from = engine.log().next_sequence();
  o.set_active(true);
  // The bounds 5 and 2 are swapped, and the value 0 is then clamped to the new minimum of 2.
  EXPECT_EQ(loaded.min_value(), 2.0f);
  EXPECT_EQ(loaded.max_value(), 5.0f);
  EXPECT_EQ(loaded.value(), 2.0f);
  bool logged = false;
  for (const LogRecord& r : engine.log().memory().records())
    logged |= r.sequence >= from && r.level == LogLevel::Error && r.text.find("/Broken") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine
