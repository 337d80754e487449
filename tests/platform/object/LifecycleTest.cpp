// The lifecycle and frame order that game code relies on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/time/Routine.h"

namespace engine {
namespace {

// A Probe component writes each callback it receives, as "object.callback", into a list owned by
// the running test, and the tests compare that list with the order game code may rely on. The
// fixture points this global at its list in SetUp and clears it in TearDown. A test acts on
// objects or steps the engine, then calls take, which returns what was recorded and empties the
// list for the next check.
std::vector<std::string>* g_calls = nullptr;

void record(const Component& c, const std::string& what) {
  if (g_calls) g_calls->push_back(c.object().name() + "." + what);
}

class Probe : public Component {
 public:
  static void describe(ClassBuilder<Probe>& c) { c.operation("ping", &Probe::ping); }
  void on_create() override { record(*this, "create"); }
  void on_enable() override { record(*this, "enable"); }
  void on_first_frame() override { record(*this, "first"); }
  void on_update() override { record(*this, "update"); }
  void on_late_update() override { record(*this, "late"); }
  void on_disable() override { record(*this, "disable"); }
  void on_destroy() override { record(*this, "destroy"); }
  void ping() { record(*this, "ping"); }
};
BARBER_REGISTER(Probe);

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  // The engine is destroyed after TearDown, so a callback during its destruction finds null here
  // and records nothing.
  void TearDown() override { g_calls = nullptr; }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
  Engine engine;
};

TEST_F(LifecycleTest, CreatedBeforeEnabledBeforeFirstFrameThenUpdateAndLate) {
  SceneObject& a = engine.create_object("a");
  a.add_component<Probe>();
  EXPECT_THAT(take(), ::testing::ElementsAre("a.create", "a.enable"));
  engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::ElementsAre("a.first", "a.update", "a.late"));
  engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::ElementsAre("a.update", "a.late"));
}

TEST_F(LifecycleTest, DeactivationDisablesAndActivationEnablesOnARealChangeOnly) {
  SceneObject& parent = engine.create_object("p");
  SceneObject& child = engine.create_object("c", &parent);
  child.add_component<Probe>();
  // Drops the create and enable entries, so that the checks below see only what activation causes.
  take();
  parent.set_active(false);
  EXPECT_THAT(take(), ::testing::ElementsAre("c.disable"));
  parent.set_active(false);
  // The child is already inactive through its parent, so nothing is called; but its own flag is
  // now off and holds it back when the parent returns.
  child.set_active(false);
  EXPECT_TRUE(take().empty());
  parent.set_active(true);
  EXPECT_TRUE(take().empty()) << "child is still inactive itself";
  child.set_active(true);
  EXPECT_THAT(take(), ::testing::ElementsAre("c.enable"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActive) {
  SceneObject& a = engine.create_object("a");
  // Must come before add_component, which on an active object runs create and enable at once.
  a.set_active(false);
  a.add_component<Probe>();
  engine.step(1.0 / 60);
  EXPECT_TRUE(take().empty());
  a.set_active(true);
  EXPECT_THAT(take(), ::testing::ElementsAre("a.create", "a.enable"));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  SceneObject& a = engine.create_object("a");
  a.add_component<Probe>();
  Ref<SceneObject> ref(&a);
  engine.step(1.0 / 60);
  take();
  // Only marks the object: it still gets update and late update in the next step, and disable and
  // destroy follow them.
  engine.destroy(a);
  EXPECT_TRUE(ref);
  engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::ElementsAre("a.update", "a.late", "a.disable", "a.destroy"));
  EXPECT_FALSE(ref) << "references read as empty once the object is gone";
}

TEST_F(LifecycleTest, DelayedCallsRunByNameAndCancel) {
  SceneObject& a = engine.create_object("a");
  Probe& p = a.add_component<Probe>();
  engine.step(1.0 / 60);
  take();
  p.invoke("ping", 0.05);
  engine.step(1.0 / 60);
  // Two frames make 0.033 s, short of the 0.05 s delay; the third reaches it, and the call runs
  // between update and late update.
  engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::Not(::testing::Contains("a.ping")));
  engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::ElementsAre("a.update", "a.ping", "a.late"));
  p.invoke("ping", 0.05);
  p.cancel_invokes();
  // Ten frames are 0.167 s, well past the delay, so a call that had survived the cancel would
  // show.
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);
  EXPECT_THAT(take(), ::testing::Not(::testing::Contains("a.ping")));
  // An unknown name is logged by invoke itself, without waiting for the delay or a frame.
  p.invoke("nope", 1);
  EXPECT_TRUE(engine.log().memory().contains("Invoke: Probe has no operation 'nope'"));
}

// Never ends by itself. It counts through a reference, so the caller's counter must live as long
// as the routine can still be resumed.
Routine count_steps(int& steps, double wait) {
  for (;;) {
    ++steps;
    co_await wait_seconds(wait);
  }
}

TEST_F(LifecycleTest, RoutineFirstStepRunsAtOnceAndWaitsInScaledTime) {
  SceneObject& a = engine.create_object("a");
  Probe& p = a.add_component<Probe>();
  int steps = 0;
  p.start_routine(count_steps(steps, 0.1));
  // The body has run up to its first co_await inside start_routine, with no frame stepped.
  EXPECT_EQ(steps, 1);
  engine.time().set_time_scale(0.5);
  for (int i = 0; i < 11; ++i) engine.step(1.0 / 60);  // 11 frames at half speed: 0.0917 s
  EXPECT_EQ(steps, 1);
  engine.step(1.0 / 60);  // 0.1 s of game time
  EXPECT_EQ(steps, 2);
  engine.time().set_time_scale(0);
  // 1.67 s of real frame time, yet with a scale of zero the wait makes no progress.
  for (int i = 0; i < 100; ++i) engine.step(1.0 / 60);
  EXPECT_EQ(steps, 2);
  engine.time().set_time_scale(1);
  // Time runs again here, so 100 frames would complete the 0.1 s wait many times over; only the
  // inactive object holds the count at 2.
  a.set_active(false);
  for (int i = 0; i < 100; ++i) engine.step(1.0 / 60);
  EXPECT_EQ(steps, 2) << "a routine stops with its object's activity";
}

}  // namespace
}  // namespace engine
