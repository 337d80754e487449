// First-person walking and looking: keys, held move input, pointer look, pitch limits, speeding up and
// slowing down, and the body against solid colliders.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

constexpr double kFrame = 0.05;

class FirstPersonControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = &engine.create_object("Player");
    eye = &engine.create_object("Eye", rig);
    eye->transform().set_local_position({0, 1.6f, 0});
    fps = &rig->add_component<FirstPersonController>();
    fps->camera = eye;
  }
  Vec3 position() const { return rig->transform().position(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  static void expect_near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
  Engine engine;
  SceneObject* rig = nullptr;
  SceneObject* eye = nullptr;
  FirstPersonController* fps = nullptr;
};

TEST_F(FirstPersonControllerTest, KeysWalkAlongTheGroundRelativeToTheRig) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    Vec3 rig_euler;  // the rig's rotation before walking
    Vec3 moved;      // after 1 s at 2 units per second
  };
  const float diagonal = 2 / std::sqrt(2.0f);
  const Case cases[] = {
      {"Up arrow", {Key::Up}, {0, 0, 0}, {0, 0, 2}},
      {"Down arrow", {Key::Down}, {0, 0, 0}, {0, 0, -2}},
      {"Right arrow", {Key::Right}, {0, 0, 0}, {2, 0, 0}},
      {"Left arrow", {Key::Left}, {0, 0, 0}, {-2, 0, 0}},
      {"Up and Right together: no faster", {Key::Up, Key::Right}, {0, 0, 0}, {diagonal, 0, diagonal}},
      {"Up and Down cancel", {Key::Up, Key::Down}, {0, 0, 0}, {0, 0, 0}},
      {"Up turned right", {Key::Up}, {0, 90, 0}, {2, 0, 0}},
      {"Right turned right", {Key::Right}, {0, 90, 0}, {0, 0, -2}},
      {"Up on a rig tilted down stays on the ground", {Key::Up}, {30, 0, 0}, {0, 0, 2}},
      // The letters are the game's (hand poses): the front ends give W A S D as the arrows.
      {"the letters W A S D", {Key::W, Key::A, Key::S}, {0, 0, 0}, {0, 0, 0}},
      {"the letter D", {Key::D}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig->transform().set_position({0, 0, 0});
    rig->transform().set_euler_angles(c.rig_euler);
    for (Key k : c.keys) engine.input().key_pressed(k);
    run(20);
    for (Key k : c.keys) engine.input().key_released(k);
    expect_near(position(), c.moved);
  }
}

TEST_F(FirstPersonControllerTest, HeldMoveInputAddsToKeysUntilChanged) {
  fps->set_move_input({1, 0});
  run(10);
  expect_near(position(), {1, 0, 0});
  engine.input().key_pressed(Key::Up);
  run(10);  // strafe and forward: diagonal at full speed
  const float d = 1 / std::sqrt(2.0f);
  expect_near(position(), {1 + d, 0, d});
  engine.input().key_released(Key::Up);
  fps->set_move_input({0, -7});  // out of range: counts as -1
  EXPECT_EQ(fps->move_input(), Vec2(0, -1));
  run(10);
  expect_near(position(), {1 + d, 0, d - 1});
  fps->set_move_input({0, 0});
  run(10);
  expect_near(position(), {1 + d, 0, d - 1});
}

TEST_F(FirstPersonControllerTest, WalkingFollowsScaledTime) {
  engine.input().key_pressed(Key::Up);
  engine.time().set_time_scale(0.5);
  run(20);
  expect_near(position(), {0, 0, 1});
  engine.time().set_time_scale(0);
  run(20);
  expect_near(position(), {0, 0, 1});
}

TEST_F(FirstPersonControllerTest, LockedCursorLooksWithPointerMotion) {
  engine.cursor().set_lock_mode(CursorLockMode::Locked);
  engine.input().pointer_motion({100, 0});
  run(1);
  // 100 px at 0.15 degrees per pixel: 15 degrees to the right.
  expect_near(rig->transform().forward(), {std::sin(glm::radians(15.0f)), 0, std::cos(glm::radians(15.0f))});
  engine.input().pointer_motion({0, 100});
  run(1);
  EXPECT_NEAR(fps->pitch(), 15, 1e-4);
  // Positive pitch looks down; the rig itself stays level.
  EXPECT_LT(eye->transform().forward().y, -0.2f);
  expect_near(rig->transform().up(), {0, 1, 0});
  run(3);
  EXPECT_NEAR(fps->pitch(), 15, 1e-4) << "motion is per frame, not held";
}

TEST_F(FirstPersonControllerTest, UnlockedPointerLooksOnlyWhileADragIsHeld) {
  engine.input().pointer_motion({100, 0});
  engine.input().pointer_moved({500, 300});
  run(1);
  expect_near(rig->transform().forward(), {0, 0, 1});

  engine.input().pointer_pressed({500, 300});
  run(1);
  engine.input().pointer_moved({520, 310});
  run(1);
  // 20 px right, 10 px down.
  expect_near(rig->transform().forward(), {std::sin(glm::radians(3.0f)), 0, std::cos(glm::radians(3.0f))});
  EXPECT_NEAR(fps->pitch(), 1.5f, 1e-4);

  engine.input().pointer_released();
  run(1);
  engine.input().pointer_moved({900, 700});
  run(1);
  EXPECT_NEAR(fps->pitch(), 1.5f, 1e-4) << "no look after the drag ended";
}

TEST_F(FirstPersonControllerTest, PitchStaysWithinItsLimits) {
  struct Case {
    float min_pitch, max_pitch, look, expected;
  };
  const Case cases[] = {
      {-80, 80, 200, 80},  {-80, 80, -500, -80}, {-80, 80, 30, 30}, {-10, 45, 60, 45},
      {-10, 45, -60, -10}, {45, -10, 60, 45},  // limits given the wrong way round still hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    fps->min_pitch = c.min_pitch;
    fps->max_pitch = c.max_pitch;
    fps->look(0, -fps->pitch());
    fps->look(0, c.look);
    EXPECT_NEAR(fps->pitch(), c.expected, 1e-4);
    const Quat expected = glm::angleAxis(glm::radians(c.expected), kRight);
    EXPECT_NEAR(std::abs(glm::dot(eye->transform().local_rotation(), expected)), 1, 1e-5);
  }
}

TEST_F(FirstPersonControllerTest, ScriptsWalkAndLookDirectly) {
  fps->look(90, 0);
  fps->walk({0, 1}, 1.5f);
  expect_near(position(), {3, 0, 0});
  fps->walk({-3, 0}, 0.5f);  // longer than 1: full speed only
  expect_near(position(), {3, 0, 1});
}

TEST_F(FirstPersonControllerTest, StartsFromTheCameraPitchOfTheScene) {
  SceneObject& rig2 = engine.create_object("Player2");
  rig2.set_active(false);
  SceneObject& eye2 = engine.create_object("Eye2", &rig2);
  eye2.transform().set_local_euler_angles({-20, 0, 0});
  auto& c = rig2.add_component<FirstPersonController>();
  c.camera = &eye2;
  rig2.set_active(true);
  EXPECT_NEAR(c.pitch(), -20, 1e-3);
  c.look(0, 5);
  EXPECT_NEAR(c.pitch(), -15, 1e-3);
}

/// Puts the rig at a pose from within a frame's updates, as the game ends a job.
class PutsAtPose : public Component {
 public:
  static void describe(ClassBuilder<PutsAtPose>&) {}
  void on_update() override {
    if (rig && pose) rig->transform().set_position(pose->transform().position());
    rig = nullptr;
  }
  SceneObject* rig = nullptr;
  const SceneObject* pose = nullptr;
};
BARBER_REGISTER(PutsAtPose);

// After a job the game puts the rig back at its start pose with the pitch left from working on the
// customer: there the view comes back to the scene's pitch, and only there, and only when put there.
TEST_F(FirstPersonControllerTest, PutAtTheLevelPoseTheViewComesBackToTheScenePitch) {
  SceneObject& rig2 = engine.create_object("Player2");
  rig2.set_active(false);
  SceneObject& eye2 = engine.create_object("Eye2", &rig2);
  eye2.transform().set_local_euler_angles({12, 0, 0});
  SceneObject& start = engine.create_object("StartPose");
  start.transform().set_position({-1.3f, 0, 0.7f});
  SceneObject& work = engine.create_object("WorkingPose");
  work.transform().set_position({0.3f, 0, -0.4f});
  rig2.transform().set_position(start.transform().position());
  auto& c = rig2.add_component<FirstPersonController>();
  c.camera = &eye2;
  c.acceleration = 6;
  c.level_pose = &start;
  rig2.set_active(true);
  run(1);
  EXPECT_NEAR(c.pitch(), 12, 1e-3);

  c.look(0, 20);  // looking at the stand from the start pose stays as the player turned it
  run(3);
  EXPECT_NEAR(c.pitch(), 32, 1e-3);
  rig2.transform().set_position(work.transform().position());  // Use: the working pose keeps the look
  run(1);
  EXPECT_NEAR(c.pitch(), 32, 1e-3);
  c.look(0, 30);  // down at the customer's beard while the bar fills
  run(2);
  PutsAtPose& game = engine.create_object("Game").add_component<PutsAtPose>();
  game.rig = &rig2;  // the job done
  game.pose = &start;
  run(1);
  EXPECT_EQ(rig2.transform().position(), start.transform().position());
  EXPECT_NEAR(c.pitch(), 12, 1e-3);
  EXPECT_NEAR(eye2.transform().local_euler_angles().x, 12, 1e-3);
  c.look(0, -5);  // and the player looks around from there as before
  run(2);
  EXPECT_NEAR(c.pitch(), 7, 1e-3);

  // Put there between frames (a script, then a look at once), the look just set is kept.
  rig2.transform().set_position(work.transform().position());
  run(1);
  rig2.transform().set_position(start.transform().position());
  c.look(0, 10);
  run(2);
  EXPECT_NEAR(c.pitch(), 17, 1e-3);

  // Walked across the pose, the rig keeps its look: only the game's placing levels it.
  c.look(0, 10);
  rig2.transform().set_position(start.transform().position() - Vec3(0, 0, 0.3f));
  run(1);
  c.set_move_input({0, 1});  // the rig faces +Z, through the pose
  for (int i = 0; i < 40 && rig2.transform().position().z < start.transform().position().z + 0.1f; ++i) {
    run(1);
    EXPECT_NEAR(c.pitch(), 27, 1e-3);
  }
  EXPECT_GT(rig2.transform().position().z, start.transform().position().z);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(FirstPersonControllerTest, OnScreenStickWalksOnlyWhileShown) {
  SceneObject& stick_object = engine.create_object("PlayerJoyStick");
  Joystick& stick = stick_object.add_component<Joystick>();
  fps->joystick = &stick;
  stick.set_value({0, 1});
  run(20);
  expect_near(position(), {0, 0, 2});
  stick_object.set_active(false);
  run(20);
  expect_near(position(), {0, 0, 2});
}

// On a touch screen one finger holds the stick while another drags the view round; the stick's finger
// never looks, and a third finger on the empty view waits until the looking one lets go.
TEST_F(FirstPersonControllerTest, OneFingerWalksWhileAnotherLooks) {
  engine.ui().set_screen_size({1920, 1080});
  SceneObject& stick_object = engine.create_object("PlayerJoyStick");
  stick_object.set_rect(UiRect{UiRect::Anchor::BottomLeft, {100, -100}, {300, 300}});
  Joystick& stick = stick_object.add_component<Joystick>();
  stick.radius = 100;
  fps->joystick = &stick;
  Input& in = engine.input();

  in.pointer_pressed({250, 830});  // the stick's centre
  run(1);
  in.pointer_moved({250, 730});  // full forward
  run(1);
  ASSERT_NEAR(stick.value().y, 1, 1e-4);
  in.finger_pressed(7, {1000, 500});
  run(1);
  in.finger_moved(7, {1040, 500});  // 40 px right: 6 degrees
  run(1);
  EXPECT_NEAR(rig->transform().euler_angles().y, 6, 1e-3);
  EXPECT_GT(position().z, 0.05f) << "walking on meanwhile";

  in.finger_pressed(9, {600, 400});
  run(1);
  in.finger_moved(9, {700, 400});
  run(1);
  EXPECT_NEAR(rig->transform().euler_angles().y, 6, 1e-3) << "one drag looks at a time";
  in.finger_released(7, {1040, 500});
  in.finger_released(9, {700, 400});
  run(1);
  in.pointer_released();
  run(1);
  EXPECT_EQ(stick.value(), Vec2(0, 0));
  EXPECT_TRUE(in.fingers().empty()) << "fingers let go are forgotten after their frame";
  EXPECT_NEAR(fps->pitch(), 0, 1e-4) << "the stick's finger never looked";
}

TEST_F(FirstPersonControllerTest, SetViewFacesAWorldHeadingFromAnyStart) {
  rig->transform().set_euler_angles({0, 123, 0});
  fps->set_view(-11, 20);
  EXPECT_NEAR(rig->transform().euler_angles().y, 349, 1e-3);
  EXPECT_NEAR(fps->pitch(), 20, 1e-4);
  fps->set_view(0, 200);
  EXPECT_NEAR(fps->pitch(), 80, 1e-4) << "the limits hold";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class WalkingBodyTest : public FirstPersonControllerTest {
 protected:
  void SetUp() override {
    FirstPersonControllerTest::SetUp();
    auto& capsule = rig->add_component<CapsuleCollider>();
    capsule.set_center({0, 0.9f, 0});
    capsule.set_radius(0.3f);
    capsule.set_height(1.8f);
  }
  /// A solid box standing on the floor, `size` big, centred over `at`.
  SceneObject& wall(const Vec3& at, const Vec3& size, int layer = 0) {
    SceneObject& o = engine.create_object("Wall");
    o.set_layer(layer);
    o.transform().set_position(at + Vec3(0, size.y / 2, 0));
    o.add_component<BoxCollider>().set_size(size);
    return o;
  }
};

TEST_F(WalkingBodyTest, WalkingSpeedsUpAndSlowsDownAtItsAcceleration) {
  fps->move_speed = 1.5f;
  fps->acceleration = 6;
  engine.input().key_pressed(Key::Up);
  run(1);  // 0.05 s: 0.3 units per second so far
  EXPECT_NEAR(fps->velocity().z, 0.3f, 1e-4);
  run(9);  // full speed after 0.25 s, and no more
  EXPECT_NEAR(fps->velocity().z, 1.5f, 1e-4);
  const float cruising = position().z;
  engine.input().key_released(Key::Up);
  run(10);
  EXPECT_EQ(fps->velocity(), Vec3(0));
  // Stopping from full speed takes 0.25 s and 15 cm (1.2 + 0.9 + 0.6 + 0.3 units per second, a frame each).
  EXPECT_NEAR(position().z - cruising, 0.15f, 1e-4f);
  // A tap of the key moves a few centimetres.
  const float before = position().z;
  engine.input().key_pressed(Key::Up);
  run(1);
  engine.input().key_released(Key::Up);
  run(10);
  EXPECT_LT(position().z - before, 0.05f);
  EXPECT_GT(position().z - before, 0.0f);
}

TEST_F(WalkingBodyTest, TheBodySlidesAlongWallsAndNeverPassesThrough) {
  fps->acceleration = 20;
  wall({0, 0, 1.5f}, {4, 2, 0.1f});  // across the way ahead, its face at z 1.45
  // Straight at it: stops with the body against the face, however long the key is held.
  engine.input().key_pressed(Key::Up);
  run(60);
  EXPECT_NEAR(position().z, 1.45f - 0.3f, 0.06f);
  EXPECT_NEAR(fps->velocity().z, 0, 1e-4) << "no speed builds up against the wall";
  engine.input().key_released(Key::Up);
  // At an angle: slides along it instead of sticking.
  rig->transform().set_position({0, 0, 1.1f});
  rig->transform().set_euler_angles({0, 45, 0});
  engine.input().key_pressed(Key::Up);
  run(20);
  engine.input().key_released(Key::Up);
  EXPECT_GT(position().x, 0.8f);
  EXPECT_LT(position().z, 1.16f);
  // A script's walk is stopped the same way; a thin wall is not stepped over in one long walk.
  rig->transform().set_position({0, 0, 0});
  rig->transform().set_euler_angles({0, 0, 0});
  fps->walk({0, 1}, 5);
  EXPECT_LT(position().z, 1.2f);
}

TEST_F(WalkingBodyTest, ABodyPutInsideSomethingWalksOutAndTriggersAndOwnShapesDoNotBlock) {
  SceneObject& box = wall({0, 0, 0}, {1, 2, 1});  // the rig stands inside it
  engine.input().key_pressed(Key::Up);
  run(20);
  EXPECT_GT(position().z, 1.5f) << "walked out of what the game put it in";
  engine.input().key_released(Key::Up);
  box.set_active(false);

  SceneObject& zone = wall({0, 0, 2.5f}, {2, 2, 0.2f});
  zone.get_component<BoxCollider>()->set_trigger(true);
  rig->add_component<SphereCollider>().set_radius(0.1f);  // a second shape of the body itself
  const float from = position().z;
  engine.input().key_pressed(Key::Up);
  run(20);
  EXPECT_GT(position().z, from + 1.9f) << "a trigger zone is walked through";
}

TEST_F(WalkingBodyTest, BlockersOnTheIgnoreRaycastLayerStopTheBodyButNotRays) {
  wall({0, 0, 1.0f}, {2, 2, 0.2f}, Physics::kIgnoreRaycastLayer);
  EXPECT_FALSE(engine.physics().raycast({0, 1, 0}, {0, 0, 1}, 5)) << "rays pass the blocker";
  fps->walk({0, 1}, 2);
  EXPECT_LT(position().z, 0.61f) << "the body does not";
}

}  // namespace
}  // namespace engine
