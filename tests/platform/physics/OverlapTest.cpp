// Exact overlap tests for every pair of shapes, near the boundary on both sides.
// Each case also runs under a turned and moved parent (a rigid motion changes
// nothing) and through a physics step, whose broad phase must agree.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "PhysicsScene.h"
#include "platform/physics/Physics.h"

namespace engine::physics_test {
namespace {

struct ShapeSetup {
  enum class Kind { Box, Sphere, Capsule } kind;
  Pose pose;
  Vec3 size{1, 1, 1};
  float radius = 0;
  float height = 0;
  int direction = 1;
};

ShapeSetup box(const Vec3& position, const Vec3& euler = {0, 0, 0}, const Vec3& scale = {1, 1, 1}) {
  return {ShapeSetup::Kind::Box, {position, euler, scale}};
}
ShapeSetup sphere(const Vec3& position, float radius, const Vec3& scale = {1, 1, 1}) {
  return {ShapeSetup::Kind::Sphere, {position, {0, 0, 0}, scale}, {}, radius};
}
ShapeSetup capsule(const Vec3& position, float radius, float height, int direction,
                   const Vec3& euler = {0, 0, 0}) {
  return {ShapeSetup::Kind::Capsule, {position, euler, {1, 1, 1}}, {}, radius, height, direction};
}

Collider& build(Engine& engine, const std::string& name, const ShapeSetup& s, SceneObject& parent) {
  SceneObject& o = place(engine, name, s.pose, &parent);
  switch (s.kind) {
    case ShapeSetup::Kind::Box:
      return add_box(o, s.size);
    case ShapeSetup::Kind::Sphere:
      return add_sphere(o, s.radius);
    case ShapeSetup::Kind::Capsule:
      return add_capsule(o, s.radius, s.height, s.direction);
  }
  return add_box(o, s.size);
}

struct OverlapCase {
  const char* name;
  ShapeSetup a, b;
  bool overlap;
};

// Cases print by name in test listings.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

// Unit boxes at the origin unless said otherwise; distances are worked out in the comments.
const OverlapCase kCases[] = {
    {"BoxBoxFacesApart", box({0, 0, 0}), box({1.05f, 0, 0}), false},
    {"BoxBoxFacesCross", box({0, 0, 0}), box({0.95f, 0, 0}), true},
    // A box turned 45 degrees reaches 0.707 along x: 1.15 - 0.707 < 0.5, 1.25 - 0.707 > 0.5.
    {"BoxBoxTurnedCornerIn", box({0, 0, 0}), box({1.15f, 0, 0}, {0, 45, 0}), true},
    {"BoxBoxTurnedCornerOut", box({0, 0, 0}), box({1.25f, 0, 0}, {0, 45, 0}), false},
    // A yawed edge along y against a pitched edge along x: only their cross axis (z) separates them,
    // 1.464 - 2 x 0.707 = 0.05 apart; at 1.364 the edges pass through each other.
    {"BoxBoxEdgesApart", box({0, 0, 0}, {0, 45, 0}), box({0, 0, 1.464f}, {45, 0, 0}), false},
    {"BoxBoxEdgesCross", box({0, 0, 0}, {0, 45, 0}), box({0, 0, 1.364f}, {45, 0, 0}), true},
    // Scaled to 3 along x, the box reaches 1.5.
    {"ScaledBoxSphereIn", box({0, 0, 0}, {0, 0, 0}, {3, 1, 1}), sphere({1.6f, 0, 0}, 0.2f), true},
    {"ScaledBoxSphereOut", box({0, 0, 0}, {0, 0, 0}, {3, 1, 1}), sphere({1.75f, 0, 0}, 0.2f), false},
    // Near the box's edge at x = y = 0.5: 0.2 x sqrt 2 = 0.283 < 0.3; 0.25 x sqrt 2 = 0.354 > 0.3.
    {"SphereBoxNearEdgeIn", sphere({0.7f, 0.7f, 0}, 0.3f), box({0, 0, 0}), true},
    {"SphereBoxNearEdgeOut", sphere({0.75f, 0.75f, 0}, 0.3f), box({0, 0, 0}), false},
    {"SphereBoxFaceIn", sphere({0, 0, 0.79f}, 0.3f), box({0, 0, 0}), true},
    {"SphereBoxFaceOut", sphere({0, 0, 0.81f}, 0.3f), box({0, 0, 0}), false},
    {"SphereSphereIn", sphere({0, 0, 0}, 0.5f), sphere({0.99f, 0, 0}, 0.5f), true},
    {"SphereSphereOut", sphere({0, 0, 0}, 0.5f), sphere({1.01f, 0, 0}, 0.5f), false},
    // Scale 2 doubles the radius to 1.
    {"ScaledSphereIn", sphere({0, 0, 0}, 0.5f, {2, 2, 2}), sphere({1.49f, 0, 0}, 0.5f), true},
    {"ScaledSphereOut", sphere({0, 0, 0}, 0.5f, {2, 2, 2}), sphere({1.51f, 0, 0}, 0.5f), false},
    // A capsule along z beside the box's edge: 0.1 x sqrt 2 = 0.141 < 0.2; 0.2 x sqrt 2 = 0.283 > 0.2.
    {"CapsuleBoxBesideEdgeIn", capsule({0.6f, 0.6f, 0}, 0.2f, 3, 2), box({0, 0, 0}), true},
    {"CapsuleBoxBesideEdgeOut", capsule({0.7f, 0.7f, 0}, 0.2f, 3, 2), box({0, 0, 0}), false},
    // Rolled -45 degrees, the capsule runs along x + y = 1.3, 0.15 x sqrt 2 = 0.212 from the edge.
    {"CapsuleBoxSlantedIn", capsule({0.65f, 0.65f, 0}, 0.25f, 2, 0, {0, 0, -45}), box({0, 0, 0}), true},
    {"CapsuleBoxSlantedOut", capsule({0.65f, 0.65f, 0}, 0.2f, 2, 0, {0, 0, -45}), box({0, 0, 0}), false},
    // Standing capsule of height 2 and radius 0.5: its lowest point is 1 below its centre.
    {"CapsuleBoxCapIn", box({0, 0, 0}), capsule({0, 1.45f, 0}, 0.5f, 2, 1), true},
    {"CapsuleBoxCapOut", box({0, 0, 0}), capsule({0, 1.55f, 0}, 0.5f, 2, 1), false},
    {"CapsuleCapsuleCrossingIn", capsule({0, 0, 0}, 0.2f, 3, 0), capsule({0, 0.35f, 0}, 0.2f, 3, 2), true},
    {"CapsuleCapsuleCrossingOut", capsule({0, 0, 0}, 0.2f, 3, 0), capsule({0, 0.45f, 0}, 0.2f, 3, 2), false},
    // Segments end 0.8 from their centres.
    {"CapsuleCapsuleEndToEndIn", capsule({0, 0, 0}, 0.2f, 2, 1), capsule({0, 1.95f, 0}, 0.2f, 2, 1), true},
    {"CapsuleCapsuleEndToEndOut", capsule({0, 0, 0}, 0.2f, 2, 1), capsule({0, 2.05f, 0}, 0.2f, 2, 1), false},
    {"CapsuleCapsuleParallelIn", capsule({0, 0, 0}, 0.2f, 2, 1), capsule({0.39f, 0.3f, 0}, 0.2f, 2, 1), true},
    {"CapsuleCapsuleParallelOut", capsule({0, 0, 0}, 0.2f, 2, 1), capsule({0.41f, 0.3f, 0}, 0.2f, 2, 1),
     false},
    {"SphereCapsuleSideIn", sphere({0.45f, 0.6f, 0}, 0.3f), capsule({0, 0, 0}, 0.2f, 2, 1), true},
    {"SphereCapsuleSideOut", sphere({0.55f, 0.6f, 0}, 0.3f), capsule({0, 0, 0}, 0.2f, 2, 1), false},
    // Beyond the segment's end at y = 0.8: 0.45 < 0.5, 0.55 > 0.5.
    {"SphereCapsuleCapIn", capsule({0, 0, 0}, 0.2f, 2, 1), sphere({0, 1.25f, 0}, 0.3f), true},
    {"SphereCapsuleCapOut", capsule({0, 0, 0}, 0.2f, 2, 1), sphere({0, 1.35f, 0}, 0.3f), false},
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, MatchesTheGeometryInAnyFrameAndInTheStep) {
  const OverlapCase& c = GetParam();
  const Pose frames[] = {{}, {{3, -2, 7}, {30, 50, 20}}};
  for (const Pose& frame : frames) {
    SCOPED_TRACE(frame.position.x == 0 ? "at the origin" : "under a turned parent");
    Engine engine;
    std::vector<std::string> calls;
    SceneObject& parent = place(engine, "Frame", frame);
    Collider& a = build(engine, "A", c.a, parent);
    Collider& b = build(engine, "B", c.b, parent);
    EXPECT_EQ(a.overlaps(b), c.overlap);
    EXPECT_EQ(b.overlaps(a), c.overlap);

    a.set_trigger(true);
    record_into(a.object(), calls);
    engine.physics().step();
    EXPECT_EQ(calls.size(), c.overlap ? 1u : 0u) << "stay calls from the step";
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, OverlapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physics_test
