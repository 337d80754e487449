// Poses, Euler angles and parenting.
#include <gtest/gtest.h>

#include "../../support/NearVectors.h"
#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Rotations are checked by what they do to directions, and poses by reading world values after a
// parent is set, moved or removed. The tests rely on degrees, on forward turning to the right with
// positive yaw, and on angles read back within 0 to 360. Comparisons allow a small tolerance,
// since each value passes through quaternions.
TEST(TransformTest, EulerAnglesRoundTripAndYawTurnsForwardToTheRight) {
  struct Case {
    Vec3 degrees;
  };
  for (const Case& c :
       {Case{{0, 0, 0}}, Case{{0, 349, 0}}, Case{{30, 45, 10}}, Case{{350, 120, 200}}, Case{{10, 270, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
    const Vec3 back = euler_from_quat(quat_from_euler(c.degrees));
    const Quat a = quat_from_euler(c.degrees), b = quat_from_euler(back);
    // Several sets of angles can describe one rotation, so rotations are compared, not degrees.
    // The absolute value is needed because q and -q are the same rotation, with a dot product of
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "same rotation";
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  expect_near(quat_from_euler({0, 90, 0}) * kForward, kRight);
  expect_near(quat_from_euler({90, 0, 0}) * kForward, {0, -1, 0});  // positive pitch looks down
  expect_near(euler_from_quat(quat_from_euler({0, -11, 0})), {0, 349, 0}, 1e-3f);
}

TEST(TransformTest, ParentingKeepsTheWorldPoseAndChildrenFollowTheParent) {
  Engine engine;
  SceneObject& seat = engine.create_object("seat");
  seat.transform().set_position({2, 1, 0});
  seat.transform().set_euler_angles({0, 90, 0});
  SceneObject& customer = engine.create_object("customer");
  customer.transform().set_position({5, 0, 5});
  // Keeping the world pose rewrites the local one: the offset (3, -1, 5) seen from a seat turned
  // by 90 degrees becomes (-5, -1, 3).
  customer.set_parent(&seat, true);
  expect_near(customer.transform().position(), {5, 0, 5});
  EXPECT_EQ(customer.parent(), &seat);
  EXPECT_EQ(seat.child(0), &customer);
  EXPECT_EQ(seat.child(1), nullptr);

  seat.transform().set_position({2, 2, 0});  // the chair rises: the customer rises with it
  expect_near(customer.transform().position(), {5, 1, 5});
  EXPECT_EQ(customer.path(), "/seat/customer");

  customer.set_parent(nullptr, false);  // without keeping the pose, local values become world values
  // The local (-5, -1, 3) is now read as a world position, so the customer jumps.
  expect_near(customer.transform().position(), customer.transform().local_position());
}

TEST(TransformTest, RotateAboutOwnUpAxisAndWorldRotationUnderAParent) {
  Engine engine;
  SceneObject& stand = engine.create_object("stand");
  stand.transform().set_euler_angles({0, 0, 90});  // lying on its side
  const Vec3 up_before = stand.transform().up();
  stand.transform().rotate_about_up(30);
  expect_near(stand.transform().up(), up_before);  // turning about its own up axis keeps that axis
  SceneObject& child = engine.create_object("child", &stand);
  // Sets a world rotation: the parent lies on its side, so the local rotation has to make up for
  // its 90 degrees of roll.
  child.transform().set_rotation(quat_from_euler({0, -11, 0}));
  expect_near(child.transform().euler_angles(), {0, 349, 0}, 1e-3f);
}

TEST(TransformTest, ReparentingUnderADescendantIsRefused) {
  Engine engine;
  SceneObject& a = engine.create_object("a");
  SceneObject& b = engine.create_object("b", &a);
  // Would close a loop in which each is the other's ancestor; the refusal leaves both existing
  // links as they were.
  a.set_parent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace engine
