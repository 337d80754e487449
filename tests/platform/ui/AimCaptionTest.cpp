// The name of what the view is aimed at: the first collider within reach, the
// caption of it or of the nearest object above it, nothing otherwise.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/AimCaption.h"
#include "platform/ui/Captions.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
