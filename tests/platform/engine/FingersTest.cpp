// Fingers beside the pointer go through the frame as the pointer does: a press
// lands on the UI, else taps the thing under it in the scene; a finger's frame
// events last one frame, and one let go is forgotten after it.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/ClassBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

class TapCount : public Component {
 public:
  static void describe(ClassBuilder<TapCount>&) {}
  void on_tap() override { ++taps; }
  int taps = 0;
};
BARBER_REGISTER(TapCount);

TEST(FingersTest, AFingerTapsTheSceneWhileThePointerHoldsTheUi) {
  Engine engine;
  engine.ui().set_screen_size({1920, 1080});
  engine.create_object("Camera").add_component<Camera>();
  SceneObject& bell = engine.create_object("Bell");
  bell.transform().set_position({0, 0, 3});
  bell.add_component<BoxCollider>().set_size({1, 1, 1});
  TapCount& count = bell.add_component<TapCount>();
  SceneObject& panel = engine.create_object("Panel");
  panel.set_rect(UiRect{UiRect::Anchor::TopLeft, {0, 0}, {400, 1080}});
  panel.add_component<UiImage>();

  Input& in = engine.input();
  in.pointer_pressed({100, 500});
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.press_on_ui());
  in.finger_pressed(3, {960, 540});
  in.finger_pressed(3, {970, 540});  // the same finger twice is still one finger
  engine.step(1.0 / 60);
  EXPECT_EQ(count.taps, 1);
  ASSERT_EQ(in.fingers().size(), 1u);
  EXPECT_FALSE(in.fingers()[0].on_ui);
  EXPECT_FALSE(in.fingers()[0].went_down) << "a press lasts its frame";
  in.finger_released(3, {960, 540});
  in.finger_pressed(4, {200, 500});  // onto the panel: the UI's, no tap
  engine.step(1.0 / 60);
  EXPECT_EQ(count.taps, 1);
  ASSERT_EQ(in.fingers().size(), 1u) << "the finger let go is gone after its frame";
  EXPECT_TRUE(in.fingers()[0].on_ui);
  EXPECT_NE(in.fingers()[0].key, Input::kPointerKey);
  in.finger_moved(99, {0, 0});  // a finger that never touched moves nothing
  in.finger_released(99, {0, 0});
  EXPECT_EQ(in.fingers().size(), 1u);
}

}  // namespace
}  // namespace engine
