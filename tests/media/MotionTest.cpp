// Procedural animation poses, particles and the camera shake.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "media/AnimationPoser.h"
#include "media/CameraShake.h"
#include "media/ParticleEmitter.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace app::media {
namespace {

using Motion = AnimationPoser::Motion;
using engine::Vec3;

// The rule that places a state or parameter the animation data gives no motion.
TEST(AnimationPoserTest, TheNameRuleStandsInForAMissingMotion) {
  // Matching ignores case and finds a word inside a longer run of letters: "ChairUp" and "chairup"
  // both raise, and "rightpunch" has no separator to split at. An empty name must come out as
  // Idle.
  const std::vector<std::pair<const char*, Motion>> cases = {
      {"Walk", Motion::Walk},
      {"isWalking", Motion::Walk},
      {"Sitting", Motion::Sit},
      {"Happy", Motion::Cheer},
      {"MissionComplete", Motion::Cheer},
      {"Clap", Motion::Clap},
      {"Punch", Motion::Punch},
      {"ChairUp", Motion::Raise},
      {"chair_down", Motion::Lower},
      {"UseScissors", Motion::Work},
      {"isShaving", Motion::Work},
      {"Sad", Motion::Sad},
      {"sitman", Motion::Sit},
      {"rightpunch", Motion::Punch},
      {"chairup", Motion::Raise},
      {"chairdown", Motion::Lower},
      {"point", Motion::Punch},
      {"Idle", Motion::Idle},
      {"", Motion::Idle},
  };
  for (const auto& [name, motion] : cases) EXPECT_EQ(AnimationPoser::motion_for(name), motion) << name;
}

TEST(AnimationPoserTest, TheAnimationDataChoosesTheMotionAndTheRuleIsWarnedAboutOnce) {
  engine::Engine engine;
  auto& chair = engine.create_object("Chair").add_component<engine::AnimationController>();
  chair.states = {"idle", "chairup", "hint"};
  // The data gives "chairup" the opposite of what its name would (Lower against Raise), so the
  // answer shows which of the two was used. "hint" is a declared state left out here on purpose,
  // to reach the name rule.
  chair.motions = {{"chairup", Motion::Lower}, {"idle", Motion::Idle}};  // the data may say anything
  AnimationPoser poser;
  // Recounts the whole log at each call, so the numbers expected below are running totals, not
  // increases since the last call.
  auto warnings = [&] {
    int n = 0;
    for (const engine::LogRecord& r : engine.log().memory().records())
      n += r.level == engine::LogLevel::Warning;
    return n;
  };
  EXPECT_EQ(poser.motion_of(chair, "chairup", engine.log()), Motion::Lower) << "not raised for its name";
  EXPECT_EQ(poser.motion_of(chair, "idle", engine.log()), Motion::Idle);
  // The empty state is not in the motions either, yet it must not count as a gap in the data: the
  // total on the next line stays 0.
  EXPECT_EQ(poser.motion_of(chair, "", engine.log()), Motion::Idle) << "no state, nothing to show";
  EXPECT_EQ(warnings(), 0);
  EXPECT_EQ(poser.motion_of(chair, "hint", engine.log()), Motion::Punch) << "left out: the name rule";
  // Asked again, the same state gives the same answer, but the total stays at 1. A poser asked
  // about the same gap on each frame must not fill the log.
  EXPECT_EQ(poser.motion_of(chair, "hint", engine.log()), Motion::Punch);
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(engine.log().memory().contains(
      "AnimationPoser: /Chair has no motion for 'hint' in its motions; drawn as punch by its name"));
}

// Every state and parameter the game's scenes declare has its motion in the data, so the game is never
// drawn by the name rule.
TEST(AnimationPoserTest, EveryStateAndParameterOfTheGamesScenesHasItsMotion) {
  // Counts the controllers visited. With none found the loops below would check nothing and still
  // pass, so the last line asks for more than five.
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BARBER_SCENES)) {
    // build.json lies beside the scenes with the same extension but is not loaded as one. Each
    // scene gets an engine of its own, so find_all does not return controllers from the scene
    // before.
    if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
    engine::Engine engine;
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(entry.path());
    ASSERT_TRUE(scene.ok()) << entry.path();
    engine.adopt(std::move(scene.scene));
    for (engine::Component* c :
         engine.find_all(*engine::ClassRegistry::instance().of<engine::AnimationController>())) {
      // The cast relies on find_all having been asked for this class.
      const auto& controller = static_cast<const engine::AnimationController&>(*c);
      ++seen;
      for (const std::string& state : controller.states)
        EXPECT_NE(controller.motion_of(state), nullptr)
            << entry.path().filename() << " " << controller.object().path() << " state " << state;
      for (const engine::AnimatorParameter& p : controller.parameters)
        EXPECT_NE(controller.motion_of(p.name), nullptr)
            << entry.path().filename() << " " << controller.object().path() << " parameter " << p.name;
    }
  }
  EXPECT_GT(seen, 5u);
}

// A person with a leg and an arm as child objects, posed by one controller. The controller's
// motions are not filled in, so what "Walk" or "Sit" looks like here rests on the name rule.
class PoserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = &engine.create_object("Customer");
    leg = &engine.create_object("LeftLeg", person);
    arm = &engine.create_object("RightArm", person);
    controller = &person->add_component<engine::AnimationController>();
    controller->states = {"Idle", "Walk", "Sit"};
    engine::AnimatorParameter holding;
    holding.name = "isHolding";
    controller->parameters = {holding};
    // Comes after the states and parameters are assigned; the tests then refer to both by name
    // through play and set_bool.
    controller->rebind();
  }
  // The largest leg rotation (degrees) over a second of poses.
  float leg_swing(double from) {
    // Steps the poser through 60 frames from the given time and keeps the largest angle. A null
    // offset means the leg is at rest and leaves the maximum as it was. Each call moves the
    // poser's clock on, so callers pass later and later times: 0, then 1.
    float most = 0;
    for (int i = 0; i < 60; ++i) {
      poser.update(engine, from + i / 60.0);
      if (const PoseOffset* p = poser.offset(*leg))
        most = std::max(most, glm::degrees(glm::angle(p->rotation)));
    }
    return most;
  }
  engine::Engine engine;
  engine::SceneObject *person = nullptr, *leg = nullptr, *arm = nullptr;
  engine::AnimationController* controller = nullptr;
  AnimationPoser poser;
};

TEST_F(PoserTest, WalkingSwingsTheLegsAndBobsTheBodyWithoutTouchingTheEngine) {
  poser.update(engine, 0);
  EXPECT_LT(leg_swing(0), 1.0f);
  controller->play("Walk");
  const Vec3 before = person->transform().position();
  EXPECT_GT(leg_swing(1), 15.0f);
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    poser.update(engine, 2 + i / 60.0);
    // No null check here: a walking body must have an offset at each of these frames.
    highest = std::max(highest, poser.offset(*person)->translation.y);
  }
  EXPECT_GT(highest, 0.02f);
  // The pose lives in the poser's offsets and is added to nothing in the scene, so position and
  // rotation are compared exactly. The quaternion is the identity, written with w first.
  EXPECT_EQ(person->transform().position(), before);
  EXPECT_EQ(leg->transform().local_rotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(PoserTest, SittingBendsTheLegsWithoutMovingTheSeatedBodyAndASwitchedOffControllerHoldsStill) {
  controller->play("Sit");
  // The first update after play is where the poser meets the new state; the second, a second
  // later, reads it once the blend is over.
  poser.update(engine, 0);
  poser.update(engine, 1);  // settled into the state
  ASSERT_NE(poser.offset(*leg), nullptr);
  EXPECT_GT(glm::degrees(glm::angle(poser.offset(*leg)->rotation)), 60.0f);
  const PoseOffset* body = poser.offset(*person);
  EXPECT_TRUE(body == nullptr || glm::length(body->translation) < 1e-5f) << "the game seats the body itself";
  controller->set_enabled(false);
  poser.update(engine, 2);
  // A disabled controller loses its offset altogether: the leg goes back to its own transform
  // instead of freezing in the sitting pose.
  EXPECT_EQ(poser.offset(*leg), nullptr);
}

TEST_F(PoserTest, AChairGoesUpAndThenBackDownToRest) {
  engine::SceneObject& chair = engine.create_object("Chair");
  auto& lift = chair.add_component<engine::AnimationController>();
  lift.states = {"idle", "chairup", "chairdown"};
  lift.rebind();
  // Moves the clock to the given time and reads the lift, with a missing offset read as 0. The
  // order of calls matters: the rise is timed from the update that first sees "chairup", at 1, so
  // two seconds later it has reached its full 0.18. The descent likewise starts from 0.18 at 4 and
  // is back at 0 by 6.
  auto height = [&](double at) {
    poser.update(engine, at);
    const PoseOffset* p = poser.offset(chair);
    return p ? p->translation.y : 0.0f;
  };
  EXPECT_NEAR(height(0), 0, 1e-6f);
  lift.play("chairup");
  EXPECT_NEAR(height(1), 0, 1e-4f);  // just entered: still at rest
  EXPECT_NEAR(height(3), 0.18f, 1e-4f);
  lift.play("chairdown");
  EXPECT_NEAR(height(4), 0.18f, 1e-4f);
  EXPECT_NEAR(height(6), 0, 1e-4f);
}

TEST_F(PoserTest, ATrueBoolMovesTheObjectWhileTheStateIsIdle) {
  poser.update(engine, 0);
  poser.update(engine, 1);
  EXPECT_EQ(poser.offset(*person), nullptr) << "at rest";
  // The state stays Idle throughout, so movement seen after this can come only from the parameter.
  controller->set_bool("isHolding", true);
  float most = 0;
  // Half a second of frames is sampled and the largest angle kept, as a swaying pose may pass
  // through zero on a single frame.
  for (int i = 0; i < 30; ++i) {
    poser.update(engine, 2 + i / 60.0);
    most = std::max(most, glm::degrees(glm::angle(poser.offset(*person)->rotation)));
  }
  EXPECT_GT(most, 0.5f);
}

TEST(ParticleEmitterTest, ParticlesStayInTheConeAndRangeStartAtTheNozzleAndRepeatExactly) {
  Emitter e;
  e.origin = {1, 2, 3};
  e.forward = {1, 0, 0};
  e.cone_degrees = 20;
  e.range = 2;
  e.colour = {0, 1, 0, 1};
  std::vector<Particle> early, later, again;
  // The spray is worked out from the emitter and the time alone, with no emitter object kept
  // between calls. That is why the two calls at 3.0 can be compared exactly at the end.
  ParticleEmitter::emit(e, 0.05, early);
  ParticleEmitter::emit(e, 3.0, later);
  ParticleEmitter::emit(e, 3.0, again);
  ASSERT_FALSE(early.empty());
  EXPECT_LT(early.size(), later.size());  // the spray builds up from nothing
  for (const Particle& p : early) EXPECT_LT(glm::length(p.position - e.origin), 0.3f);
  for (const Particle& p : later) {
    const Vec3 d = p.position - e.origin;
    EXPECT_LE(glm::length(d), e.range * 1.3f);
    // A particle still at the nozzle has no direction, and normalizing a zero vector gives no
    // usable number.
    if (glm::length(d) > 1e-3f) {
      // The angle is measured from the axis, so cone_degrees is the half-angle of the cone.
      // Rounding can take the dot product just above 1, where acos gives NaN, hence the clamp.
      EXPECT_LE(glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), e.forward), -1.0f, 1.0f))),
                20.5f);
    }
    EXPECT_EQ(p.colour.g, 1.0f);
  }
  ASSERT_EQ(later.size(), again.size());
  for (std::size_t i = 0; i < later.size(); ++i) EXPECT_EQ(later[i].position, again[i].position);
}

TEST(ParticleEmitterTest, ObjectNamesChooseConfettiAndCoinsWhichFall) {
  EXPECT_EQ(ParticleEmitter::look_for("ConfettiBurst"), ParticleLook::Confetti);
  EXPECT_EQ(ParticleEmitter::look_for("coin_fountain"), ParticleLook::Coin);
  EXPECT_EQ(ParticleEmitter::look_for("Spray"), ParticleLook::Dot);
  Emitter e;
  e.look = ParticleLook::Confetti;
  e.forward = {0, 1, 0};
  std::vector<Particle> out;
  ParticleEmitter::emit(e, 5, out);
  bool below = false;
  // The throw is straight up, so a particle this low has to have fallen. An empty result would
  // leave the flag false and fail too.
  for (const Particle& p : out) below = below || p.position.y < -0.1f;
  EXPECT_TRUE(below) << "confetti thrown up comes back down";
}

TEST(CameraShakeTest, ANewVibrationShakesForAMomentThenTheViewIsAsBefore) {
  const CameraView view = CameraView::look({0, 1, 0}, engine::Quat(1, 0, 0, 0), 60, 0.1f, 100, {640, 360});
  CameraShake shake;
  shake.update(0, 0);
  EXPECT_EQ(shake.apply(view, 0.1).view, view.view);
  // The first argument going from 0 to 1 starts a shake at time 1.0; passing 1 again at 2.0 does
  // not start another.
  shake.update(1, 1.0);
  EXPECT_NE(shake.apply(view, 1.05).view, view.view);
  // Applying the shake twice at one time gives one view: the offset depends on the time, not on
  // how often it is asked for.
  EXPECT_EQ(shake.apply(view, 1.05).view, shake.apply(view, 1.05).view);
  EXPECT_EQ(shake.apply(view, 1.0 + CameraShake::kDuration + 0.01).view, view.view);
  shake.update(1, 2.0);  // no new vibration
  EXPECT_FALSE(shake.shaking(2.05));
}

}  // namespace
}  // namespace app::media
