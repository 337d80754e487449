// Trigger stay and exit calls: who gets them, when, in which order, and what
// happens when the world changes between steps or in the middle of one.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "PhysicsScene.h"
#include "platform/physics/Physics.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs small trigger scenes one physics step at a time and compares the exact lines that recorders
// write. Objects made by `body` carry a recorder that appends to the shared `calls`, and `step`
// hands back what one step added and leaves the log empty, so each expectation covers a single
// step. Tests move, switch off or destroy objects between steps, or from a callback inside one. A
// call to `engine.step` runs a whole frame instead, which is also what completes a requested
// destruction.
class TriggerTest : public ::testing::Test {
 protected:
  std::vector<std::string> step() {
    engine.physics().step();
    return std::exchange(calls, {});
  }
  /// An object with a collider and a recorder.
  SceneObject& body(const std::string& name, const Vec3& position, bool trigger) {
    SceneObject& o = place(engine, name, {position});
    // Two such spheres overlap while their centres are less than 1 apart: 0.8 is a contact, 3 is
    // not.
    add_sphere(o, 0.5f, trigger);
    record_into(o, calls);
    return o;
  }
  Engine engine;
  std::vector<std::string> calls;
};

TEST_F(TriggerTest, StayEveryStepWhileOverlappingThenExitOnce) {
  body("Zone", {0, 0, 0}, true);
  SceneObject& visitor = body("Visitor", {0.8f, 0, 0}, false);
  for (int i = 0; i < 3; ++i)
    EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)", "Visitor.stay(Zone)")) << i;
  visitor.transform().set_position({3, 0, 0});
  EXPECT_THAT(step(), ElementsAre("Zone.exit(Visitor)", "Visitor.exit(Zone)"));
  EXPECT_THAT(step(), IsEmpty());
  visitor.transform().set_position({0.5f, 0, 0});
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)", "Visitor.stay(Zone)")) << "overlapping again";
}

TEST_F(TriggerTest, EngineFrameRunsOneStepPerFixedStepOfGameTime) {
  body("Zone", {0, 0, 0}, true);
  body("Visitor", {0.8f, 0, 0}, false);
  // Two fixed steps with one contact give two lines each, hence four.
  engine.step(2 * Physics::kFixedStep);
  EXPECT_EQ(calls.size(), 4u);
  // This test reads `calls` directly, so it has to empty the log itself.
  calls.clear();
  engine.time().set_time_scale(0);
  engine.step(1);
  EXPECT_THAT(calls, IsEmpty()) << "no game time, no step";
}

TEST_F(TriggerTest, TwoTriggersTouchButTwoSolidsDoNot) {
  // The solids overlap as deeply as the zones do, so only the missing trigger can explain their
  // silence. The zones sit at 10 to keep them clear of the solids.
  body("SolidA", {0, 0, 0}, false);
  body("SolidB", {0.5f, 0, 0}, false);
  body("ZoneA", {10, 0, 0}, true);
  body("ZoneB", {10.5f, 0, 0}, true);
  EXPECT_THAT(step(), ElementsAre("ZoneA.stay(ZoneB)", "ZoneB.stay(ZoneA)"));
}

TEST_F(TriggerTest, ShapesOfOneObjectDoNotTouchEachOther) {
  SceneObject& chair = body("Chair", {0, 0, 0}, false);
  // The box surrounds the chair's own solid sphere and is a trigger, so the pair would report if
  // the two shapes belonged to different objects.
  add_box(chair, {2, 2, 2}, true);
  EXPECT_THAT(step(), IsEmpty());
}

TEST_F(TriggerTest, PairsGoInRegistrationOrderNotInSpace) {
  // Registered A, B, C while lying C, A, B from left to right.
  SceneObject& a = body("A", {0, 0, 0}, true);
  body("B", {0.3f, 0, 0}, false);
  body("C", {-0.3f, 0, 0}, true);
  // B and C are 0.6 apart, so all three pairs overlap, and each has a trigger in it. Pairs are
  // sorted by the earlier registered side, then by the later one, and the earlier side hears
  // first.
  const auto in_order =
      ElementsAre("A.stay(B)", "B.stay(A)", "A.stay(C)", "C.stay(A)", "B.stay(C)", "C.stay(B)");
  EXPECT_THAT(step(), in_order);
  EXPECT_THAT(step(), in_order);

  // Re-enabling registers A again, last; its contacts carry on without an exit.
  a.get_component<SphereCollider>()->set_enabled(false);
  // No step runs between the two switches, so no step finds the contacts broken. The order is now
  // B, C, A, which gives the pairs B-C, B-A and C-A.
  a.get_component<SphereCollider>()->set_enabled(true);
  EXPECT_THAT(step(),
              ElementsAre("B.stay(C)", "C.stay(B)", "B.stay(A)", "A.stay(B)", "C.stay(A)", "A.stay(C)"));
}

TEST_F(TriggerTest, SameSceneGivesTheSameCallsInEveryRun) {
  auto run = [] {
    // Each run has its own engine and log, so nothing carries over from the run before.
    Engine e;
    std::vector<std::string> log;
    for (int i = 0; i < 12; ++i) {
      // 7 and 12 share no factor, so the twelve objects fill twelve different slots out of
      // registration order: object 1 lies in slot 7, object 2 in slot 2. Slots are 0.37 apart, so
      // boxes up to two slots apart overlap.
      SceneObject& o = place(e, "O" + std::to_string(i), {{0.37f * static_cast<float>((i * 7) % 12), 0, 0}});
      add_box(o, {1, 1, 1}, i % 3 == 0);
      record_into(o, log);
    }
    for (int s = 0; s < 3; ++s) e.physics().step();
    return log;
  };
  const auto first = run();
  // Two empty logs would also be equal, so the comparison below needs this check first.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run(), first);
}

// One way for a contact to end: `act` is applied while zone and visitor overlap, and `next_step`
// lists the lines the following step must give.
struct Departure {
  const char* name;
  std::function<void(Engine&, SceneObject& zone, SceneObject& visitor)> act;
  std::vector<std::string> next_step;
};

// Cases print by name in test listings.
void PrintTo(const Departure& c, std::ostream* os) {
  *os << c.name;
}

class DepartureTest : public TriggerTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(DepartureTest, OnlyLiveSidesHearOfIt) {
  SceneObject& zone = body("Zone", {0, 0, 0}, true);
  SceneObject& visitor = body("Visitor", {0.8f, 0, 0}, false);
  // Without an established contact the absence of an exit would prove nothing, so the test stops
  // here if there is none.
  ASSERT_THAT(step(), ElementsAre("Zone.stay(Visitor)", "Visitor.stay(Zone)"));
  GetParam().act(engine, zone, visitor);
  EXPECT_EQ(step(), GetParam().next_step);
  EXPECT_THAT(step(), IsEmpty()) << "an exit comes once";
  engine.step(0);  // destruction asked for happens at the end of a frame
  EXPECT_THAT(step(), IsEmpty());
}

// A side that is switched off hears nothing while the other side gets its exit. When either side
// is destroyed, the list is empty for both.
const Departure kDepartures[] = {
    {"VisitorDeactivated",
     [](Engine&, SceneObject&, SceneObject& v) { v.set_active(false); },
     {"Zone.exit(Visitor)"}},
    {"ZoneDeactivated",
     [](Engine&, SceneObject& z, SceneObject&) { z.set_active(false); },
     {"Visitor.exit(Zone)"}},
    {"VisitorColliderDisabled",
     [](Engine&, SceneObject&, SceneObject& v) { v.get_component<SphereCollider>()->set_enabled(false); },
     {"Zone.exit(Visitor)"}},
    {"VisitorParentDeactivated",
     [](Engine& e, SceneObject&, SceneObject& v) {
       // The visitor's own active flag is never touched; the contact must end because an ancestor
       // is inactive.
       SceneObject& parent = place(e, "Parent");
       v.set_parent(&parent);
       parent.set_active(false);
     },
     {"Zone.exit(Visitor)"}},
    // A destroyed collider can no longer be named, so nobody is told.
    {"VisitorDestroyed", [](Engine& e, SceneObject&, SceneObject& v) { e.destroy(v); }, {}},
    {"VisitorDestroyedAndFreed",
     [](Engine& e, SceneObject&, SceneObject& v) {
       e.destroy(v);
       // The frame completes the destruction before the next physics step, whereas the case above
       // steps with the destruction still pending.
       e.step(0);
     },
     {}},
    {"ZoneDestroyedAndFreed",
     [](Engine& e, SceneObject& z, SceneObject&) {
       e.destroy(z);
       e.step(0);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Ways, DepartureTest, ::testing::ValuesIn(kDepartures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DisabledBehavioursGetNoCalls) {
  body("Zone", {0, 0, 0}, true);
  SceneObject& visitor = body("Visitor", {0.8f, 0, 0}, false);
  // Only the recorder is switched off. The collider stays in the contact, so the zone still hears
  // both the stay and the exit.
  visitor.get_component<ContactRecorder>()->set_enabled(false);
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)"));
  visitor.transform().set_position({5, 0, 0});
  EXPECT_THAT(step(), ElementsAre("Zone.exit(Visitor)"));
}

TEST_F(TriggerTest, ContactsFollowParentMoves) {
  SceneObject& rig = place(engine, "Rig", {{-5, 0, 0}});
  SceneObject& zone = place(engine, "Zone", {}, &rig);
  // The box spans -5.5 to -4.5 under the rig, far from the visitor's sphere around the origin.
  add_box(zone, {1, 1, 1}, true);
  record_into(zone, calls);
  body("Visitor", {0, 0, 0}, false);
  EXPECT_THAT(step(), IsEmpty());
  // Only the parent moves: the box now spans 0 to 1 and the sphere reaches 0.5.
  rig.transform().set_position({0.5f, 0, 0});
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)", "Visitor.stay(Zone)"));
  rig.transform().set_local_scale({0.1f, 0.1f, 0.1f});
  // At a tenth of its size the box spans 0.9 to 1.0 and misses the sphere. At full size it would
  // span 0.45 to 1.45 and still touch, so the exit depends on the parent's scale being applied.
  rig.transform().set_position({0.95f, 0, 0});
  EXPECT_THAT(step(), ElementsAre("Zone.exit(Visitor)", "Visitor.exit(Zone)")) << "shrunk out of reach";
}

TEST_F(TriggerTest, CallbacksMayDestroyAndDeactivateDuringTheStep) {
  SceneObject& zone = body("Zone", {0, 0, 0}, true);
  body("Stays", {0.2f, 0, 0}, false);
  SceneObject& doomed = body("Doomed", {0, 0.2f, 0}, false);
  SceneObject& sleeper = body("Sleeper", {0, 0, 0.2f}, false);
  bool acted = false;
  zone.get_component<ContactRecorder>()->after_stay = [&](Collider&) {
    // `exchange` returns the old value, so the changes are made on the first stay only and later
    // stays pass straight through.
    if (std::exchange(acted, true)) return;
    engine.destroy(doomed);
    sleeper.set_active(false);
    // The newcomer has no recorder, so only the zone's side of its contact shows in the log.
    add_sphere(place(engine, "Newcomer", {{0, -0.2f, 0}}), 0.5f);
  };
  // The pairs with Doomed and Sleeper come later in this same step and are dropped, and the
  // newcomer has to wait for the next one.
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Stays)", "Stays.stay(Zone)"));
  // Exits come before stays. Sleeper was deactivated, so the zone hears its exit; Doomed was
  // destroyed, so it gets none.
  EXPECT_THAT(step(), ElementsAre("Zone.exit(Sleeper)", "Zone.stay(Stays)", "Stays.stay(Zone)",
                                  "Zone.stay(Newcomer)"));
  engine.step(0);
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Stays)", "Stays.stay(Zone)", "Zone.stay(Newcomer)"));
}

TEST_F(TriggerTest, SideSwitchedOffByItsOwnFirstBehaviourGetsNoMoreCalls) {
  SceneObject& zone = body("Zone", {0, 0, 0}, true);
  zone.get_component<ContactRecorder>()->after_stay = [&](Collider&) { zone.set_active(false); };
  record_into(zone, calls);  // a second behaviour, after the one that switches the zone off
  body("Visitor", {0.5f, 0, 0}, false);
  body("Other", {-0.5f, 0, 0}, false);
  // Switching off in the first behaviour silences the zone's second recorder, the visitor's side
  // of the pair and the whole pair with Other.
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)"));
  // Other never heard a stay, yet its contact had begun, so it gets an exit like Visitor.
  EXPECT_THAT(step(), ElementsAre("Visitor.exit(Zone)", "Other.exit(Zone)"));
}

TEST_F(TriggerTest, ObjectDestroyingItselfEndsItsCalls) {
  SceneObject& zone = body("Zone", {0, 0, 0}, true);
  zone.get_component<ContactRecorder>()->after_stay = [&](Collider&) { engine.destroy(zone); };
  body("Visitor", {0.5f, 0, 0}, false);
  body("Other", {-0.5f, 0, 0}, false);
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Visitor)"));
  // Unlike the deactivated zone above, a destroyed one leaves no exits for the others.
  EXPECT_THAT(step(), IsEmpty());
  engine.step(0);
  EXPECT_THAT(step(), IsEmpty());
}

TEST_F(TriggerTest, BehavioursAddedToAnObjectInContactHearTheNextStep) {
  // Physics keeps which component of an object hears stays; every addition must reach it.
  body("Zone", {0, 0, 0}, true);
  SceneObject& quiet = place(engine, "Quiet", {{0.8f, 0, 0}});
  add_sphere(quiet, 0.5f);
  SceneObject& heard = place(engine, "Heard", {{-0.8f, 0, 0}});
  record_into(heard, calls);  // before its collider goes live
  add_sphere(heard, 0.5f);
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Quiet)", "Zone.stay(Heard)", "Heard.stay(Zone)"));
  // Quiet gains its first listener and Heard its second, both while their contacts are already
  // running.
  record_into(quiet, calls);
  record_into(heard, calls);
  // Heard appears twice because each of its two recorders gets the call.
  EXPECT_THAT(step(), ElementsAre("Zone.stay(Quiet)", "Quiet.stay(Zone)", "Zone.stay(Heard)",
                                  "Heard.stay(Zone)", "Heard.stay(Zone)"));
}

}  // namespace
}  // namespace engine::physics_test
