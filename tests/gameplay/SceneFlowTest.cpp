// The gameplay scene played through its own controls: the tutorial haircut from
// the stand to the bell, a spray that recolours the shirt, and a mask put on and
// taken off again. Each step goes through the buttons and views a player uses.
#include "ShopScene.h"
#include "gameplay/Customer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

using engine::SceneObject;

// Plays three scenarios against a shop whose customer is already seated, each following an item
// from the stand to the hand and on to the customer. Stand item, hand copy and worn or working
// result are separate objects, so progress is read from which of them is active. The order is
// fixed: pick, then Use, then aim, because Use can move the player and an earlier aim would start
// from the wrong place. Timed effects are awaited by stepping the engine at 60 frames a second,
// not by real time.
class SceneFlowTest : public SeatedShop {
 protected:
  /// Steps until the condition holds; false after `seconds` of game time.
  template <class Done>
  bool run_until(Done done, double seconds) {
    // The condition is tested before each step, so one that already holds costs no game time. A
    // limit of 15 seconds allows at most 900 steps.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      engine.step(1.0 / 60);
    }
    // The loop leaves the state after its last step untested, so it is checked once more here.
    // This also gives a limit of zero one check.
    return done();
  }
};

TEST_F(SceneFlowTest, TheTutorialHaircutGoesFromTheStandToTheBell) {
  const auto& prompts = missions().LevelOnTutorial;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(prompts[static_cast<std::size_t>(i)]->active_self()) << "prompt " << i;
  SceneObject& scissors = *engine.find_object("scissor0");
  SceneObject& held = *shave().PlayerTool[0];

  aim_at(centre_of(scissors));  // from the tutorial pose, where the game starts
  frames(2);
  EXPECT_TRUE(prompts[3]->active_self()) << "looking at a tool shows the Pick hint";
  press(shave().PickButton);
  EXPECT_FALSE(scissors.active_self()) << "the scissors leave the stand";
  EXPECT_TRUE(held.active_self()) << "and show in the hand";
  EXPECT_TRUE(prompts[4]->active_self()) << "the Use prompt";

  press(shave().UseButton);
  // There is no tolerance: the player must stand exactly on the working pose. The aim below
  // depends on this, since it is taken from there.
  EXPECT_EQ(shave().Player->transform().position(), shave().PlayerToolPos[0]->transform().position());
  EXPECT_FALSE(shave().PlayerJoyStick->active_self()) << "no walking while working";
  aim_at(centre_of(*zone_of(customer(), "Beard")));

  frames(60);  // a second of cutting
  EXPECT_TRUE(shave().TaskFillObject->active_self()) << "the task bar shows while the scissors work";
  EXPECT_GT(shave().TaskFillImage->fill_amount(), 0.05f);
  EXPECT_TRUE(held.get_component<engine::AudioSource>()->is_playing()) << "the scissors sound while cutting";
  EXPECT_TRUE(held.child(0)->active_self()) << "and show their effect";
  EXPECT_TRUE(held.get_component<engine::AnimationController>()->get_bool("scissors"));

  // The stand scissors reappearing is the sign that the cut has ended. The checks after it
  // describe the finished state, so the test stops here if that never comes.
  ASSERT_TRUE(run_until([&] { return scissors.active_self(); }, 15)) << "the cut never finished";
  EXPECT_FALSE(held.active_self()) << "the scissors go back to the stand";
  EXPECT_EQ(shave().Player->transform().position(), shave().PlayerStartPos->transform().position());
  EXPECT_FALSE(look().DefaultHair->active_self()) << "the old hair is cut";
  // Counting accepts whichever style was chosen, yet still fails on 0 (nothing replaced the old
  // hair) and on 2 (styles overlapping).
  int styles = 0;
  for (const auto& h : look().hair) styles += h->active_self() ? 1 : 0;
  EXPECT_EQ(styles, 1) << "one new hairstyle shows";
  EXPECT_TRUE(prompts[5]->active_self()) << "the finish prompt";

  SceneObject& bell = *engine.find_object("Finish");
  walk_to(bell);
  aim_at(centre_of(bell));
  engine.tap(engine.ui().screen_size() * 0.5f);  // the bell is in the middle of the view
  EXPECT_FALSE(prompts[5]->active_self());
  EXPECT_TRUE(missions().CompleteParticles->active_self());
  ASSERT_TRUE(run_until([&] { return missions().CompletePanel->active_self(); }, 4)) << "no complete panel";
  // This is the stored total, not the gain, so coins held before the haircut would count towards
  // the 100.
  EXPECT_EQ(prefs(PrefKeys::Coin), 100);
  EXPECT_EQ(shave().cointtext->text, "100");

  press_control_under(*missions().CompletePanel, "MissionManager.Next");
  EXPECT_TRUE(shave().SceneLoading->active_self()) << "Next leaves through the loading screen";
}

TEST_F(SceneFlowTest, TheShirtSprayRecoloursTheShirtFromItsWorkingPose) {
  SceneObject& can = *engine.find_object("shirtspray11");
  SceneObject& held = *shave().PlayerTool[11];
  // Both colours are copied before the pick, so later changes to the materials can't alter what
  // the checks compare against.
  const engine::Colour spray = can.get_component<engine::Renderer>()->material_for_drawing(0)->colour();
  const engine::Colour shirt = look().DefaultShirtMat->colour();
  ASSERT_NE(spray, shirt);
  pick(can);
  ASSERT_TRUE(held.active_self());
  EXPECT_EQ(held.get_component<engine::Renderer>()->material_for_drawing(0)->colour(), spray)
      << "the can in the hand has the colour of the can picked";

  press(shave().UseButton);
  aim_at(centre_of(*zone_of(customer(), "shirt")));
  frames(60);
  EXPECT_TRUE(held.child(0)->active_self()) << "the mist shows";
  EXPECT_TRUE(shave().TaskFillObject->active_self()) << "the bar fills on the shirt";
  EXPECT_NE(look().DefaultShirtMat->colour(), shirt) << "the shirt fades towards the spray's colour";
  engine::Renderer& body = *customer().find_child("Body")->get_component<engine::Renderer>();
  // Checked before the colour is read, so the match below speaks for this body's own material and
  // not a shared one.
  ASSERT_TRUE(body.has_own_materials()) << "the mist reached the body, which took its own colour";
  EXPECT_EQ(body.material_for_drawing(0)->colour(), spray);
}

TEST_F(SceneFlowTest, AMaskFromTheStandIsWornAndTakenOffAgain) {
  SceneObject& mask = *engine.find_object("aniface");
  place_player(*shave().PlayerStartPos);
  pick(mask);
  EXPECT_TRUE(shave().HandAnimalFace[0]->active_self()) << "the mask is in the hand";
  press(shave().UseButton);
  SceneObject& worn = *look().animalface[0];
  EXPECT_TRUE(worn.active_self()) << "the customer wears the mask";
  // The stand copy returns while the worn copy is still on, so the two can be active together.
  EXPECT_TRUE(mask.active_self()) << "the stand mask shows again";
  EXPECT_TRUE(customer().get_component<engine::AnimationController>()->was_played("clap"));

  aim_at(centre_of(worn));
  // The aim gets two frames to register before Pick is pressed, the same wait after which the
  // tutorial test expects the Pick hint.
  frames(2);
  press(shave().PickButton);
  EXPECT_FALSE(worn.active_self()) << "the mask comes off";
  // Taking the mask off puts it back in the hand, so a separate Throw is needed to empty it.
  EXPECT_TRUE(shave().HandAnimalFace[0]->active_self());
  press(shave().ThrowButton);
  EXPECT_FALSE(shave().HandAnimalFace[0]->active_self()) << "and is thrown away";
}

}  // namespace
