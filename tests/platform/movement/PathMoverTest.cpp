// Path movers: timing set by speed, exact arrival, the end wiring, facing, empty paths.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/movement/PathMover.h"

namespace engine {
namespace {

// These tests walk a PathMover along three waypoints in a real Engine, stepped by a fixed frame
// time so that distance per frame is known. The fixture wires the mover's end to a counter
// component, which shows how often the end fired and in which frame. Each test changes the speed,
// path, pose or time scale before it calls start_moving, then steps frames and compares the
// position with the distance that speed allows.
constexpr double kFrame = 0.05;

class EndCounter : public Component {
 public:
  static void describe(ClassBuilder<EndCounter>& c) { c.operation("hit", &EndCounter::hit); }
  void hit() {
    ++hits;
    // Keeps the frame of the latest hit, so a test can tell that the end fires in the arrival
    // frame itself, not one later.
    hit_frame = engine().time().frame();
  }
  int hits = 0;
  std::uint64_t hit_frame = 0;
};
BARBER_REGISTER(EndCounter);

class PathMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& route = engine.create_object("Route");
    path = &route.add_component<Path>();
    // With the walker created at the origin, each of the three legs is 2 units long: along +z,
    // then +x, then -z.
    for (const Vec3& p : {Vec3(0, 0, 2), Vec3(2, 0, 2), Vec3(2, 0, 0)}) {
      SceneObject& w = engine.create_object("Waypoint", &route);
      w.transform().set_position(p);
      path->waypoints.emplace_back(&w);
    }
    counter = &engine.create_object("Director").add_component<EndCounter>();
    SceneObject& walker = engine.create_object("Customer");
    mover = &walker.add_component<PathMover>();
    mover->speed = 2;
    mover->set_path(path);
    // The end goes through the operation named in describe, so EndCounter must be registered and
    // "hit" described for the counter to move.
    mover->end_reached.push_back(Wiring{counter, counter->description().operation("hit"), 0});
  }
  Vec3 position() const { return mover->transform().position(); }
  Vec3 heading() const { return mover->transform().forward(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  // For points in mid-leg and directions, where rounding adds up; arrivals are compared exactly
  // instead.
  static void expect_near(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  Engine engine;
  Path* path = nullptr;
  PathMover* mover = nullptr;
  EndCounter* counter = nullptr;
};

TEST_F(PathMoverTest, ReachesEachWaypointWhenSpeedSaysAndEndsThereOnce) {
  mover->start_moving();
  // Each leg is 2 units at 2 units per second: 20 frames of 0.05 s.
  const Vec3 waypoints[] = {{0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
  for (int leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(leg);
    run(19);
    EXPECT_EQ(mover->next_waypoint(), leg);
    // After 19 frames the mover is still 0.1 short, so the arrival below is pinned to frame 20 of
    // the leg.
    EXPECT_NE(position(), waypoints[leg]);
    run(1);
    EXPECT_EQ(position(), waypoints[leg]) << "arrives exactly, not a rounding short";
  }
  EXPECT_FALSE(mover->moving());
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->hit_frame, 60u);
  run(40);
  EXPECT_EQ(counter->hits, 1) << "fires once per walk";
  EXPECT_EQ(position(), waypoints[2]) << "no overshoot past the end";
}

TEST_F(PathMoverTest, TurnsACornerWithinOneFrameWithoutOvershoot) {
  mover->speed = 3;  // 0.15 per frame: the corner at 2 falls inside frame 14
  mover->start_moving();
  run(13);
  expect_near(position(), {0, 0, 1.95f});
  run(1);
  // 14 frames cover 2.1 units: 2 up to the corner, and the remaining 0.1 is spent on the next leg
  // instead of being lost.
  expect_near(position(), {0.1f, 0, 2});
  EXPECT_EQ(mover->next_waypoint(), 1);
}

TEST_F(PathMoverTest, StartsFromWhereItStands) {
  mover->transform().set_position({-2, 0, 2});
  mover->start_moving();
  run(20);
  EXPECT_EQ(position(), Vec3(0, 0, 2)) << "2 units from its own spot to the first waypoint";
  EXPECT_EQ(mover->next_waypoint(), 1);
}

TEST_F(PathMoverTest, FacesItsMotionAboutTheUpAxisOnlyWhenAsked) {
  struct Case {
    int frames;  // into the walk
    Vec3 heading;
  };
  // Counted from the start of the walk, each in the middle of a 20-frame leg; the loop runs only
  // the difference: 10, 20 and 20 frames.
  const Case legs[] = {{10, {0, 0, 1}}, {30, {1, 0, 0}}, {50, {0, 0, -1}}};
  mover->start_moving();
  int done = 0;
  for (const Case& c : legs) {
    SCOPED_TRACE(c.frames);
    run(c.frames - done);
    done = c.frames;
    expect_near(heading(), c.heading);
    expect_near(mover->transform().up(), {0, 1, 0});
  }
  mover->face_direction = false;
  // Identity rotation faces +z. From (2, 0, 1), where frame 50 left the mover, neither the first
  // nor the last waypoint lies that way, so an unchanged heading proves it did not turn.
  mover->transform().set_rotation(Quat(1, 0, 0, 0));
  mover->start_moving();
  run(5);
  expect_near(heading(), {0, 0, 1});
}

TEST_F(PathMoverTest, PathWithoutWaypointsEndsAtOnce) {
  path->waypoints.clear();
  mover->start_moving();
  EXPECT_FALSE(mover->moving());
  // The end has fired inside start_moving, before any frame is stepped.
  EXPECT_EQ(counter->hits, 1);
  run(5);
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(position(), Vec3(0));
}

TEST_F(PathMoverTest, MissingPathIsAnErrorAndEndsTheWalk) {
  mover->set_path(nullptr);
  mover->start_moving();
  EXPECT_EQ(counter->hits, 1) << "the game's flow goes on";
  EXPECT_TRUE(engine.log().memory().contains("PathMover on 'Customer' has no path"));
}

TEST_F(PathMoverTest, DestroyedWaypointIsSkipped) {
  engine.destroy(*path->waypoints[1]);
  // Destruction waits for the end of a frame, so this step is what empties the path's reference.
  // The mover has not started, so no walking time is used up.
  engine.step(kFrame);
  mover->start_moving();
  run(20);
  EXPECT_EQ(position(), Vec3(0, 0, 2));
  run(15);  // the diagonal to (2, 0, 0) is 2.83 long: 28.3 frames
  EXPECT_TRUE(mover->moving());
  // 49 frames in all, the first whole frame after 20 + 28.3.
  run(14);
  EXPECT_EQ(position(), Vec3(2, 0, 0));
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(PathMoverTest, StopHoldsAndTimeScaleZeroFreezes) {
  mover->start_moving();
  run(5);
  const Vec3 held = position();
  mover->stop();
  run(10);
  EXPECT_EQ(position(), held);
  EXPECT_EQ(counter->hits, 0);

  mover->start_moving();
  engine.time().set_time_scale(0);
  run(10);
  EXPECT_EQ(position(), held);
  engine.time().set_time_scale(1);
  // From 0.5 along the first leg, 5.5 units remain, which take 55 frames; 60 leaves a few to
  // spare.
  run(60);
  EXPECT_EQ(position(), Vec3(2, 0, 0));
  EXPECT_EQ(counter->hits, 1);
}

}  // namespace
}  // namespace engine
