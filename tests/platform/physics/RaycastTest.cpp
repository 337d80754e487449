// Ray casts against every shape, in every pose, and what the world lets a ray see.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace engine::physics_test {
namespace {

constexpr float kTol = 1e-4f;
// How far a unit box turned by 45 degrees reaches from its centre: about 0.707.
const float kHalfDiagonal = std::sqrt(2.0f) / 2;

// One ray against one shape. The distance is in world units whatever the length of the direction,
// and the normal is in world space, pointing out of the shape.
struct ShapeRay {
  const char* name;
  std::function<void(Engine&)> build;  // makes the object "Target" (and any parents)
  Vec3 origin;
  Vec3 direction;
  float distance;
  Vec3 normal;
};

// Cases print by name in test listings.
void PrintTo(const ShapeRay& c, std::ostream* os) {
  *os << c.name;
}

class ShapeRayTest : public ::testing::TestWithParam<ShapeRay> {};

TEST_P(ShapeRayTest, HitsAtTheEntryPointWithTheOutwardNormal) {
  const ShapeRay& c = GetParam();
  Engine engine;
  c.build(engine);
  const auto hit = engine.physics().raycast(c.origin, c.direction, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Target");
  EXPECT_NEAR(hit->distance, c.distance, kTol);
  // The expected point is worked out from the unit direction, because the cases also use
  // directions that are not of unit length.
  const Vec3 unit = glm::normalize(c.direction);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(hit->normal[k], c.normal[k], kTol) << "normal component " << k;
    EXPECT_NEAR(hit->point[k], c.origin[k] + unit[k] * c.distance, kTol) << "point component " << k;
  }
}

const ShapeRay kShapeRays[] = {
    {"BoxFace",
     [](Engine& e) {
       add_box(place(e, "Target", {{0, 0, 5}}), {2, 2, 2});
     },
     {0, 0, 0},
     {0, 0, 1},
     4,
     {0, 0, -1}},
    {"BoxFromBelowWithLongDirection",
     [](Engine& e) {
       // The near face is at 5 - 0.5 = 4.5. Measured in multiples of the direction, which is 10
       // long, the distance would wrongly be 0.45.
       add_box(place(e, "Target", {{0, 5, 0}}), {1, 1, 1});
     },
     {0, 0, 0},
     {0, 10, 0},
     4.5f,
     {0, -1, 0}},
    {"BoxCentreOffset",
     [](Engine& e) {
       // The offset puts the box's centre at z = 6, so its face is at 5.5.
       add_box(place(e, "Target", {{0, 0, 5}}), {1, 1, 1}).set_center({0, 0, 1});
     },
     {0, 0, 0},
     {0, 0, 1},
     5.5f,
     {0, 0, -1}},
    {"BoxTurned45",
     [](Engine& e) {
       // The edge nearest the ray's start is at 5 - 0.707. The ray passes 0.1 beside it, where a
       // face sloping at 45 degrees lies 0.1 deeper, so one face alone decides the normal.
       add_box(place(e, "Target", {{0, 0, 5}, {0, 45, 0}}), {1, 1, 1});
     },
     {0.1f, 0, 0},
     {0, 0, 1},
     5 - kHalfDiagonal + 0.1f,
     {kHalfDiagonal, 0, -kHalfDiagonal}},
    {"BoxScaledAlongItsDepth",
     [](Engine& e) {
       add_box(place(e, "Target", {{0, 0, 5}, {}, {1, 1, 4}}), {1, 1, 1});
     },
     {0, 0, 0},
     {0, 0, 1},
     3,
     {0, 0, -1}},
    {"BoxUnderTurnedScaledParent",
     [](Engine& e) {
       // The parent turns the child's +Z to world -X and doubles it: the child sits at x = 6, one unit deep.
       SceneObject& parent = place(e, "Parent", {{10, 0, 0}, {0, -90, 0}, {2, 2, 2}});
       // The child's centre is at 10 - 2 x 2 = 6 and its half depth is 0.5 x 2 = 1, so the ray
       // enters at 5.
       add_box(place(e, "Target", {{0, 0, 2}}, &parent), {1, 1, 1});
     },
     {0, 0, 0},
     {1, 0, 0},
     5,
     {-1, 0, 0}},
    {"BoxUnderMirroredParent",
     [](Engine& e) {
       // Mirrored in x, the child's turn of +30 degrees shows as -30 in the world: its -Z face looks to -Z
       // and +X.
       SceneObject& parent = place(e, "Parent", {{0, 0, 0}, {}, {-1, 1, 1}});
       // The face is 0.5 from the centre along its normal. The ray runs 30 degrees off that
       // normal, so along the ray it is 0.5 / cos 30 = 0.577, and the hit is at 4.423.
       add_box(place(e, "Target", {{0, 0, 5}, {0, 30, 0}}, &parent), {1, 1, 1});
     },
     {0, 0, 0},
     {0, 0, 1},
     5 - 0.5f / std::cos(glm::radians(30.0f)),
     {std::sin(glm::radians(30.0f)), 0, -std::cos(glm::radians(30.0f))}},
    {"Sphere",
     [](Engine& e) {
       add_sphere(place(e, "Target", {{0, 0, 5}}), 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     4,
     {0, 0, -1}},
    {"SphereOffAxis",
     [](Engine& e) {
       // The ray passes 0.6 below the centre of a sphere of radius 1, so half its chord is sqrt(1
       // - 0.36) = 0.8 and it enters at 5 - 0.8 = 4.2.
       add_sphere(place(e, "Target", {{0, 0.6f, 5}}), 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     4.2f,
     {0, -0.6f, -0.8f}},
    {"SphereTakesTheLargestScale",
     [](Engine& e) {
       // The scale counts by size, not sign: the largest is 3, which makes the radius 1.5 and the
       // distance 5 - 1.5 = 3.5.
       add_sphere(place(e, "Target", {{0, 0, 5}, {}, {1, -3, 2}}), 0.5f);
     },
     {0, 0, 0},
     {0, 0, 1},
     3.5f,
     {0, 0, -1}},
    {"CapsuleSide",
     [](Engine& e) {
       add_capsule(place(e, "Target", {{0, 0, 5}}), 0.5f, 2, 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     4.5f,
     {0, 0, -1}},
    {"CapsuleCapFromTheSide",
     [](Engine& e) {
       // The upper cap's centre is at y = 1 - 0.5 = 0.5, so the ray passes 0.4 above it. It enters
       // sqrt(0.25 - 0.16) = 0.3 before the centre, at 4.7, and the normal is (0, 0.4, -0.3) /
       // 0.5.
       add_capsule(place(e, "Target", {{0, 0, 5}}), 0.5f, 2, 1);
     },
     {0, 0.9f, 0},
     {0, 0, 1},
     4.7f,
     {0, 0.8f, -0.6f}},
    {"CapsuleCapFromAbove",
     [](Engine& e) {
       add_capsule(place(e, "Target", {{0, 0, 5}}), 0.5f, 2, 1);
     },
     {0, 10, 5},
     {0, -1, 0},
     9,
     {0, 1, 0}},
    {"CapsuleAlongX",
     [](Engine& e) {
       // Half of height 4 is 2, so the cap's tip is at x = -2, 8 from the start.
       add_capsule(place(e, "Target", {{0, 0, 5}}), 0.5f, 4, 0);
     },
     {-10, 0, 5},
     {1, 0, 0},
     8,
     {-1, 0, 0}},
    {"CapsuleAlongZScaledEnd",
     // Radius 0.5 x max(2, 1) = 1; height 2 x 3 = 6, so the cap ends 3 units from the centre.
     [](Engine& e) {
       add_capsule(place(e, "Target", {{0, 0, 10}, {}, {2, 1, 3}}), 0.5f, 2, 2);
     },
     {0, 0, 0},
     {0, 0, 1},
     7,
     {0, 0, -1}},
    {"CapsuleAlongZScaledSide",
     [](Engine& e) {
       // The same capsule met from the side: the radius is 1, giving 10 - 1 = 9. The scale of 3
       // along its axis does not widen it.
       add_capsule(place(e, "Target", {{0, 0, 10}, {}, {2, 1, 3}}), 0.5f, 2, 2);
     },
     {-10, 0, 10},
     {1, 0, 0},
     9,
     {-1, 0, 0}},
    {"CapsulePitchedOntoZ",
     [](Engine& e) {
       // The pitch lays the capsule's y axis along z, so the ray meets the tip of a cap at 5 - 2 =
       // 3.
       add_capsule(place(e, "Target", {{0, 0, 5}, {90, 0, 0}}), 0.5f, 4, 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     3,
     {0, 0, -1}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRayTest, ::testing::ValuesIn(kShapeRays),
                         [](const auto& info) { return std::string(info.param.name); });

class RaycastTest : public ::testing::Test {
 protected:
  // Casts from the origin along +Z, the line on which these tests set up their targets. Triggers
  // count unless the caller says otherwise.
  std::optional<RaycastHit> ray_z(float max = 100, bool triggers = true) {
    return engine.physics().raycast({0, 0, 0}, {0, 0, 1}, max, triggers);
  }
  Engine engine;
};

// The nearest is added neither first nor last, so keeping the first or the last hit found would
// fail.
TEST_F(RaycastTest, NearestOfSeveralWhateverTheOrderOfRegistration) {
  add_box(place(engine, "Far", {{0, 0, 9}}), {1, 1, 1});
  add_sphere(place(engine, "Near", {{0, 0, 3}}), 0.5f);
  add_capsule(place(engine, "Middle", {{0, 0, 6}}), 0.5f, 2, 1);
  const auto hit = ray_z();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Near");
  EXPECT_NEAR(hit->distance, 2.5f, kTol);
}

TEST_F(RaycastTest, TriggersStopRaysUnlessExcluded) {
  add_box(place(engine, "Wall", {{0, 0, 6}}), {4, 4, 1});
  add_sphere(place(engine, "Zone", {{0, 0, 3}}), 1, true);
  ASSERT_TRUE(ray_z(100, true));
  EXPECT_EQ(ray_z(100, true)->object().name(), "Zone");
  ASSERT_TRUE(ray_z(100, false));
  EXPECT_EQ(ray_z(100, false)->object().name(), "Wall");
  EXPECT_NEAR(ray_z(100, false)->distance, 5.5f, kTol);
}

TEST_F(RaycastTest, ShapeContainingTheOriginIsNotHit) {
  // Like a camera inside the player's own capsule: the ray must see the world beyond it.
  add_box(place(engine, "Wall", {{0, 0, 5}}), {10, 10, 1});
  // The capsule's segment runs from y = -1.1 to 0.1, so the origin is inside it. The bubble and
  // the crate hold the origin too, and the faces through which the ray leaves them must not count
  // as hits either.
  add_capsule(place(engine, "Player", {{0, -0.5f, 0}}), 0.4f, 2, 1);
  add_sphere(place(engine, "Bubble", {{0.2f, 0, 0}}), 1);
  add_box(place(engine, "Crate", {{0, 0, 1}}), {2, 2, 4});
  const auto hit = ray_z();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Wall");
  EXPECT_NEAR(hit->distance, 4.5f, kTol);
}

TEST_F(RaycastTest, MaxDistanceLimitsTheHit) {
  // The near face is at 5 - 1 = 4, between the two limits tried.
  add_box(place(engine, "Wall", {{0, 0, 5}}), {4, 4, 2});
  EXPECT_FALSE(ray_z(3.99f));
  EXPECT_TRUE(ray_z(4.01f));
  EXPECT_FALSE(ray_z(0));
  EXPECT_FALSE(ray_z(-10));
}

TEST_F(RaycastTest, ZeroOrNonFiniteInputHitsNothing) {
  add_box(place(engine, "Wall", {{0, 0, 5}}), {100, 100, 2});
  const float nan = std::nanf("");
  const float inf = INFINITY;
  Physics& p = engine.physics();
  // Squaring 1e-30 underflows to zero in a float and squaring 1e30 overflows, so a cast has to
  // divide by the largest component before it takes the length.
  EXPECT_TRUE(p.raycast({0, 0, 0}, {0, 0, 1e-30f}, 100)) << "tiny directions still have a heading";
  EXPECT_TRUE(p.raycast({0, 0, 0}, {0, 0, 1e30f}, 100));
  EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(p.raycast({0, 0, 0}, {nan, 0, 1}, 100));
  EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, inf}, 100));
  EXPECT_FALSE(p.raycast({nan, 0, 0}, {0, 0, 1}, 100));
  EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, nan));
  // An infinite limit is refused, not taken to mean unlimited.
  EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, inf));
}

TEST_F(RaycastTest, OnlyLiveCollidersOnObjectsStayingInTheWorldAreHit) {
  SceneObject& parent = place(engine, "Parent");
  SceneObject& near = place(engine, "Near", {{0, 0, 3}}, &parent);
  BoxCollider& near_box = add_box(near, {1, 1, 1});
  add_box(place(engine, "Far", {{0, 0, 8}}), {1, 1, 1});
  ASSERT_EQ(ray_z()->object().name(), "Near");

  parent.set_active(false);
  EXPECT_EQ(ray_z()->object().name(), "Far") << "child of an inactive parent";
  parent.set_active(true);
  EXPECT_EQ(ray_z()->object().name(), "Near");

  near_box.set_enabled(false);
  EXPECT_EQ(ray_z()->object().name(), "Far") << "disabled collider";
  near_box.set_enabled(true);
  EXPECT_EQ(ray_z()->object().name(), "Near");

  // A destroyed object leaves the world at once but is freed only at the end of the frame, so the
  // first cast runs while the collider still exists and the one after the step when it is gone.
  engine.destroy(near);
  EXPECT_EQ(ray_z()->object().name(), "Far") << "destruction asked for, not yet done";
  engine.step(0);
  EXPECT_EQ(ray_z()->object().name(), "Far");
}

TEST_F(RaycastTest, NewColliderInTheSlotOfAFreedOneIsSeenWhereItIs) {
  // Same class, same fields, a pose read as often: only its place differs from the one freed before it,
  // whose memory it may well reuse.
  SceneObject& old = place(engine, "Old", {{0, 0, 3}});
  add_sphere(old, 0.5f);
  // This cast makes physics take note of the old collider; without it there would be nothing stale
  // to find later.
  ASSERT_TRUE(ray_z());
  engine.destroy(old);
  engine.step(0);
  add_sphere(place(engine, "New", {{3, 0, 0}}), 0.5f);
  // The old place must be empty and the new one filled: a collider mistaken for its predecessor
  // would still be found at z = 3.
  EXPECT_FALSE(ray_z());
  const auto hit = engine.physics().raycast({0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "New");
  EXPECT_NEAR(hit->distance, 2.5f, kTol);
}

TEST_F(RaycastTest, ColliderAddedToAnInactiveObjectJoinsWhenItActivates) {
  SceneObject& o = place(engine, "Target", {{0, 0, 5}});
  o.set_active(false);
  add_sphere(o, 1);
  // Casts once before the object is activated, so that the later activation has to be noticed by a
  // world already looked at.
  EXPECT_FALSE(ray_z());
  o.set_active(true);
  ASSERT_TRUE(ray_z());
  EXPECT_NEAR(ray_z()->distance, 4, kTol);
}

// A cast follows every change, so bounds kept from the cast before would give the old distance.
// The changes add up: each expected value builds on the ones above it.
TEST_F(RaycastTest, FollowsPoseAndFieldChangesAfterEarlierCasts) {
  SceneObject& parent = place(engine, "Parent");
  SceneObject& o = place(engine, "Target", {{0, 0, 5}}, &parent);
  BoxCollider& box = add_box(o, {1, 1, 1});
  ASSERT_NEAR(ray_z()->distance, 4.5f, kTol);

  o.transform().set_local_position({0, 0, 7});
  EXPECT_NEAR(ray_z()->distance, 6.5f, kTol) << "own move";
  parent.transform().set_local_position({0, 0, -2});
  EXPECT_NEAR(ray_z()->distance, 4.5f, kTol) << "parent move";
  parent.transform().set_local_scale({1, 1, 3});
  // The child's centre moves to -2 + 7 x 3 = 19 and its half depth grows to 1.5, so the face is at
  // 17.5.
  EXPECT_NEAR(ray_z()->distance, -2 + 7 * 3 - 1.5f, kTol) << "parent scale moves and stretches the child";
  box.set_size({1, 1, 2});
  EXPECT_NEAR(ray_z()->distance, -2 + 21 - 3.0f, kTol) << "size field";
  box.set_center({0, 0, -1});
  // The offset of -1 is scaled by 3 as well, which brings the face from 16 to 13.
  EXPECT_NEAR(ray_z()->distance, -2 + 21 - 3 - 3.0f, kTol) << "centre field, scaled with the object";
  parent.transform().set_local_euler_angles({0, 90, 0});
  EXPECT_FALSE(ray_z()) << "parent turn carries the child off the ray";
}

TEST_F(RaycastTest, CapsuleWithABadDirectionIsLoggedAndStandsUp) {
  add_capsule(place(engine, "Target", {{0, 0, 0}}), 0.5f, 4, 7);
  const auto hit = engine.physics().raycast({0, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  // Standing up, the capsule of height 4 has its top at y = 2, so the ray travels 10 - 2 = 8.
  // Lying down it would be met at 9.5.
  EXPECT_NEAR(hit->distance, 8, kTol);
  EXPECT_TRUE(engine.log().memory().contains(
      "CapsuleCollider on 'Target': direction 7 is not 0, 1 or 2; using 1 (Y)"));
}

TEST_F(RaycastTest, NonFiniteShapeIsNeverHit) {
  // The broken sphere is in front of the wall and added first, so it must neither be hit nor keep
  // the ray from finding what is behind it.
  add_sphere(place(engine, "Broken", {{0, 0, 3}}), std::nanf(""));
  add_box(place(engine, "Wall", {{0, 0, 6}}), {1, 1, 1});
  ASSERT_TRUE(ray_z());
  EXPECT_EQ(ray_z()->object().name(), "Wall");
}

}  // namespace
}  // namespace engine::physics_test
