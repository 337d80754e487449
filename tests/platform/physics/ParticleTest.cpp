// Particle hits: the spray's reach (cone, range, what blocks it and what it
// ignores), the calls on both sides, and the fixed pattern of rays.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "PhysicsScene.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Gives each test a fresh engine with a recorded spray at the origin, facing +Z. Both sides of a
// hit write into the same list, so the order of calls between objects can be checked too.
class ParticleTest : public ::testing::Test {
 protected:
  // Relies on the order of the members: the engine is declared first, so it already exists when
  // the spray is placed in it.
  ParticleTest() : spray_object(place(engine, "Spray")), spray(spray_object.add_component<ParticleSystem>()) {
    record_into(spray_object, calls);
  }
  // Runs physics alone, without the rest of the engine's frame, and empties the list as it returns
  // it, so a result never holds calls of an earlier step.
  std::vector<std::string> step() {
    engine.physics().step();
    return std::exchange(calls, {});
  }
  /// A wall across the whole cone, `depth` ahead of the spray.
  SceneObject& wall(const std::string& name, float depth, bool trigger = false) {
    // The depth is that of the wall's centre. At depth 1 the front face is 1 - 0.05 = 0.95 away,
    // within the default range of 1.5.
    SceneObject& o = place(engine, name, {{0, 0, depth}});
    add_box(o, {2, 2, 0.1f}, trigger);
    record_into(o, calls);
    return o;
  }
  Engine engine;
  std::vector<std::string> calls;
  SceneObject& spray_object;
  ParticleSystem& spray;
};

TEST_F(ParticleTest, HitReachesBothSidesOncePerStep) {
  wall("Target", 1);
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"))
      << "many rays, one call each side";
  // A hit is reported again in every step it lasts, not just when it begins.
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
  // Bypasses the helper, which left the list empty, so exactly one pair of calls means that one
  // fixed step sprays once.
  engine.step(Physics::kFixedStep);
  EXPECT_THAT(calls, ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"))
      << "the engine's physics step sprays";
}

TEST_F(ParticleTest, EachDistinctColliderInTheConeIsHit) {
  // The boxes span 0.05 to 0.25 on either side, which leaves a gap around the axis: only rays off
  // the axis can meet them. Which of the two is reported first is left open.
  for (const float x : {-0.15f, 0.15f}) {
    SceneObject& o = place(engine, x < 0 ? "Left" : "Right", {{x, 0, 1}});
    add_box(o, {0.2f, 0.6f, 0.1f});
    record_into(o, calls);
  }
  EXPECT_THAT(step(), UnorderedElementsAre("Left.hit(Spray)", "Spray.hit(Left)", "Right.hit(Spray)",
                                           "Spray.hit(Right)"));
}

TEST_F(ParticleTest, TriggersLetTheSprayThroughUnhit) {
  wall("Zone", 0.5f, true);
  wall("Target", 1);
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
}

TEST_F(ParticleTest, NearerSolidShieldsFartherOne) {
  // The far wall is within range (its face is at 1.15) and is made first, so only the nearer wall
  // can keep it from being hit.
  wall("Far", 1.2f);
  wall("Near", 0.6f);
  EXPECT_THAT(step(), ElementsAre("Near.hit(Spray)", "Spray.hit(Near)"));
}

TEST_F(ParticleTest, OwnObjectAndChildrenAreIgnored) {
  // The box spans z = 0.4 to 0.6. It must not contain the origin, because a ray ignores a shape it
  // starts in and the test would then pass for the wrong reason.
  add_box(spray_object, {0.5f, 0.5f, 0.2f}).set_center({0, 0, 0.5f});  // ahead of the nozzle, not around it
  add_sphere(place(engine, "Nozzle", {{0, 0, 0.3f}}, &spray_object), 0.1f);
  wall("Target", 1.2f);
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
}

TEST_F(ParticleTest, SprayFollowsItsObjectsTurn) {
  SceneObject& ahead = place(engine, "Ahead", {{0, 0, 1}});
  add_sphere(ahead, 0.2f);
  record_into(ahead, calls);
  SceneObject& right = place(engine, "Right", {{1, 0, 0}});
  add_sphere(right, 0.2f);
  record_into(right, calls);
  EXPECT_THAT(step(), ElementsAre("Ahead.hit(Spray)", "Spray.hit(Ahead)"));
  // A turn of 90 degrees about y carries forward from +Z to +X, so the two targets swap roles.
  spray_object.transform().set_euler_angles({0, 90, 0});
  EXPECT_THAT(step(), ElementsAre("Right.hit(Spray)", "Spray.hit(Right)"));
}

TEST_F(ParticleTest, SpraysOnlyWhilePlayingAndLive) {
  SceneObject& quiet = place(engine, "Quiet");
  // The object is switched off before the system is added, so that play_on_enable is already false
  // when the system is first enabled. A spray from it would show up as "Target.hit(Quiet)".
  quiet.set_active(false);
  auto& system = quiet.add_component<ParticleSystem>();
  system.play_on_enable = false;
  quiet.set_active(true);
  spray.stop();
  wall("Target", 1);
  EXPECT_THAT(step(), IsEmpty()) << "not playing";
  spray.play();
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
  spray.set_enabled(false);
  EXPECT_THAT(step(), IsEmpty()) << "disabled";
  spray.set_enabled(true);
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
  spray_object.set_active(false);
  EXPECT_THAT(step(), IsEmpty()) << "inactive";
}

TEST_F(ParticleTest, HitCallbackSwitchingTheSprayOffEndsItsCalls) {
  SceneObject& target = wall("Target", 1);
  // The target is told first, so its hook runs between the two calls of one hit. The spray is
  // inactive by the time its own call is due and must not receive it.
  target.get_component<ContactRecorder>()->after_hit = [&](SceneObject&) { spray_object.set_active(false); };
  EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)"));
  EXPECT_THAT(step(), IsEmpty());
}

// The cone angle is measured in degrees from the axis to the rim, not from rim to rim.
struct Reach {
  const char* name;
  float cone_angle;
  Vec3 target;
  float radius;
  bool hit;
};

// Cases print by name in test listings.
void PrintTo(const Reach& c, std::ostream* os) {
  *os << c.name;
}

class ReachTest : public ParticleTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(ReachTest, HitsOnlyWithinConeAndRange) {
  const Reach& c = GetParam();
  spray.cone_angle = c.cone_angle;
  SceneObject& target = place(engine, "Target", {c.target});
  add_sphere(target, c.radius);
  record_into(target, calls);
  if (c.hit) {
    EXPECT_THAT(step(), ElementsAre("Target.hit(Spray)", "Spray.hit(Target)"));
  } else {
    EXPECT_THAT(step(), IsEmpty());
  }
}

// The default range is 1.5. A target 30 degrees off the axis lies 1 x sin(15) = 0.26 from the nearest
// ray of a 15 degree cone, but 1 x sin(10) = 0.17 from the rim of a 40 degree one.
const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2;
// Range counts to the surface, not the centre: 1.45 - 0.1 = 1.35 is within 1.5, while 1.7 - 0.1 =
// 1.6 is not. The target inside the rim lies atan(0.2) = 11.3 degrees off the axis.
const Reach kReaches[] = {
    {"OnTheAxis", 15, {0, 0, 1}, 0.1f, true},
    {"InsideTheRim", 15, {0.2f, 0, 1}, 0.12f, true},
    {"OutsideTheCone", 15, {kSin30, 0, kCos30}, 0.2f, false},
    {"InsideAWiderCone", 40, {kSin30, 0, kCos30}, 0.2f, true},
    {"SurfaceWithinRange", 15, {0, 0, 1.45f}, 0.1f, true},
    {"SurfaceBeyondRange", 15, {0, 0, 1.7f}, 0.1f, false},
    {"Behind", 15, {0, 0, -1}, 0.3f, false},
    {"Beside", 15, {1, 0, 0}, 0.3f, false},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, ReachTest, ::testing::ValuesIn(kReaches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlePatternTest, FixedModestPatternFillingTheConeAlongForward) {
  Engine engine;
  // Moved and turned, so that directions left in local space would fail the comparison with the
  // world forward.
  SceneObject& o = place(engine, "Spray", {{1, 2, 3}, {20, 70, 0}});
  auto& system = o.add_component<ParticleSystem>();
  system.cone_angle = 25;
  const ParticleSystem::Rays rays = system.ray_directions();
  EXPECT_GE(rays.size(), 9u);
  EXPECT_LE(rays.size(), 17u);
  const Vec3 forward = o.transform().forward();
  float widest = 0;
  int along_axis = 0;
  for (const Vec3& d : rays) {
    EXPECT_NEAR(glm::length(d), 1, 1e-5f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(d, forward), -1.0f, 1.0f)));
    EXPECT_LE(angle, 25 + 1e-3f);
    widest = std::max(widest, angle);
    // The float just below 1 already gives about 0.02 degrees, so this bound accepts only a ray
    // whose dot product with forward rounds to 1.
    if (angle < 1e-2f) ++along_axis;
  }
  EXPECT_NEAR(widest, 25, 1e-2f) << "the rim is sprayed";
  EXPECT_EQ(along_axis, 1);
  EXPECT_EQ(system.ray_directions(), rays) << "the same every step";
}

TEST(ParticlePatternTest, UnusableFieldsSprayNothingAndAreLogged) {
  Engine engine;
  auto& system = place(engine, "Spray").add_component<ParticleSystem>();
  system.range = 0;
  EXPECT_THAT(system.ray_directions(), IsEmpty());
  // The range is made usable again, so that the angle alone is to blame for the second empty
  // result.
  system.range = 1;
  system.cone_angle = std::nanf("");
  EXPECT_THAT(system.ray_directions(), IsEmpty());
  EXPECT_TRUE(
      engine.log().memory().contains("ParticleSystem on 'Spray': cone_angle and range must be numbers"));
}

}  // namespace
}  // namespace engine::physics_test
