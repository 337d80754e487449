// The name of what the view is aimed at: the first collider within reach, the
// caption of it or of the nearest object above it, nothing otherwise.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/AimCaption.h"
#include "platform/ui/Captions.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

class HearsTaps : public Component {
 public:
  static void describe(ClassBuilder<HearsTaps>&) {}
  void on_tap() override { ++taps; }
  int taps = 0;
};
BARBER_REGISTER(HearsTaps);

// Places small boxes in front of an eye at the origin looking along +z and compares the caption
// text after one engine step. SetUp ties the caption component to that eye and fills the table
// that maps object names to captions. Objects pile up through the single test, so later
// expectations rely on earlier boxes having been deactivated.
class AimCaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eye = &engine.create_object("Eye");
    SceneObject& label = engine.create_object("Label");
    caption = &label.add_component<AimCaption>();
    caption->camera = eye;
    caption->distance = 2;
    table = &engine.create_object("Captions").add_component<Captions>();
    // Blocker's caption differs from its name, so a ray that wrongly stopped there would show up
    // as "Wall".
    table->entries = {
        {"Scissors", "Scissors"}, {"Comb", "Comb"}, {"Customer", "Customer"}, {"Blocker", "Wall"}};
  }
  SceneObject& thing(const std::string& name, float z, SceneObject* parent = nullptr) {
    SceneObject& o = engine.create_object(name, parent);
    o.transform().set_position({0, 0, z});
    o.add_component<BoxCollider>().set_size({0.2f, 0.2f, 0.2f});
    return o;
  }
  std::string shown() {
    engine.step(1.0 / 60);
    return caption->text;
  }
  Engine engine;
  SceneObject* eye = nullptr;
  AimCaption* caption = nullptr;
  Captions* table = nullptr;
};

TEST_F(AimCaptionTest, NamesTheFirstThingWithinReachOrItsNamedOwner) {
  thing("Scissors", 1);
  EXPECT_EQ(shown(), "Scissors");
  thing("Comb", 0.5f);
  EXPECT_EQ(shown(), "Comb") << "the nearer of two";
  engine.find_object("Comb")->set_active(false);
  eye->transform().set_euler_angles({0, 90, 0});
  EXPECT_EQ(shown(), "") << "looking away";
  eye->transform().set_euler_angles({0, 0, 0});
  // The scissors box is 0.2 deep and centred at 1, so its front face at 0.9 lies beyond a reach of
  // 0.5.
  caption->distance = 0.5f;
  EXPECT_EQ(shown(), "") << "out of reach";
  caption->distance = 2;
  engine.find_object("Scissors")->set_active(false);
  SceneObject& customer = engine.create_object("Customer");
  // BeardZone has no table entry, so the search climbs to Customer. Being a trigger must not hide
  // it from the ray.
  thing("BeardZone", 1.2f, &customer).get_component<BoxCollider>()->set_trigger(true);
  EXPECT_EQ(shown(), "Customer") << "a part without a caption of its own shows its owner's";
  SceneObject& blocker = thing("Blocker", 0.3f);
  blocker.set_layer(Physics::kIgnoreRaycastLayer);
  EXPECT_EQ(shown(), "Customer") << "movement blockers are not aimed at";
  thing("Crate", 0.6f);
  EXPECT_EQ(shown(), "") << "something with no caption in front hides what is behind it";
}

// A tap from across the room on something the player can see named meets "Get closer" under the ring,
// unless something there heard it; a drag to look around, a thing within reach or one with no caption
// says nothing of the kind.
TEST_F(AimCaptionTest, ATapBeyondReachThatNothingHeardSaysGetCloserForAMoment) {
  engine.ui().set_screen_size({1920, 1080});
  eye->add_component<Camera>();
  caption->too_far = "Get closer";
  caption->raycast_target = false;  // as in the shop: the caption never takes a press
  const Vec2 centre{960, 540};
  Input& in = engine.input();
  auto tap = [&](const Vec2& release_at) {
    in.pointer_pressed(centre);
    shown();
    in.pointer_moved(release_at);
    in.pointer_released();
    return shown();
  };
  SceneObject& customer = thing("Customer", 4);
  EXPECT_EQ(tap(centre), "Get closer");
  for (int i = 0; i < 60; ++i) shown();
  EXPECT_EQ(shown(), "Get closer") << "still, a second later";
  for (int i = 0; i < 40; ++i) shown();
  EXPECT_EQ(shown(), "") << "gone after a second and a half: beyond reach nothing is named";
  EXPECT_EQ(tap(centre + Vec2(200, 0)), "") << "a drag that looks around is no tap";

  HearsTaps& hears = customer.add_component<HearsTaps>();
  EXPECT_EQ(tap(centre), "") << "heard: the tap did something";
  EXPECT_EQ(hears.taps, 1);
  hears.set_enabled(false);

  customer.transform().set_position({0, 0, 1});
  EXPECT_EQ(tap(centre), "Customer") << "within reach the caption stays";
  customer.set_active(false);
  thing("Crate", 4);
  EXPECT_EQ(tap(centre), "") << "a thing with no caption";

  engine.find_object("Crate")->set_active(false);
  customer.set_active(true);
  customer.transform().set_position({0, 0, 4});
  caption->too_far.clear();
  EXPECT_EQ(tap(centre), "") << "a scene that gives no text says nothing";
}

}  // namespace
}  // namespace engine
