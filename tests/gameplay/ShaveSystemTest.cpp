// The gameplay controller: coins, the completion check and its delayed step, pause, and data faults.
#include "GameplayFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/MissionManager.h"
#include "gameplay/RayCastSystem.h"
#include "gameplay/ShaveSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

using engine::Vec3;

// Runs ShaveSystem in a loaded shop scene and judges it by stored preferences, active objects, the
// coin label and the log. Starting preferences go in before the scene loads; a test then calls a
// method directly and steps frames at 60 to the second wherever a delayed effect matters. The
// component is looked up again on every shave() call and dereferenced unchecked, so a scene must
// be loaded first. Two tests build engines of their own, which keeps preferences set for one stage
// from reaching another.
class ShaveSystemTest : public GameplayFixture {
 protected:
  ShaveSystem& shave() { return *engine.find_single<ShaveSystem>(); }
  std::string coin_text() { return shave().cointtext->text; }
};

TEST_F(ShaveSystemTest, StartPlacesThePlayerByTheTutorialStageAndShowsTheCoins) {
  load_mini_shop({{PrefKeys::Coin, 250}});
  EXPECT_EQ(coin_text(), "250");
  EXPECT_EQ(object("Player").transform().position(), Vec3(1, 0, -2)) << "tutorial pose while Tutorial is 0";

  // No frame is stepped between adopting this scene and reading the position, so the pose has to
  // be applied by the time adopt returns. The tutorial stage must therefore be stored before it.
  engine::Engine later;  // a later mission starts at the start pose
  later.prefs().set_int(PrefKeys::Tutorial, 1);
  auto result = engine::SceneLoader::load_file(BARBER_GAMEPLAY_DATA "/MiniShop.json");
  ASSERT_TRUE(result.ok());
  later.adopt(std::move(result.scene));
  EXPECT_EQ(later.find_object("Player")->transform().position(), Vec3(0, 0, -2));
}

TEST_F(ShaveSystemTest, EconomyHasNoLimitsAndShowsTheStoredBalance) {
  load_mini_shop({{PrefKeys::Coin, 30}});
  // 30 - 50 gives -20: the spend is neither refused nor clamped at zero.
  shave().UpdateEconomy(-50);
  EXPECT_EQ(prefs(PrefKeys::Coin), -20);
  EXPECT_EQ(coin_text(), "-20");
  // Written straight to the store, so the next sum has to start from the stored balance and not
  // from the -20 seen before. 2147483600 + 100 would pass the largest int by 53, and the result
  // must stop at that limit instead of wrapping negative.
  engine.prefs().set_int(PrefKeys::Coin, 2147483600);
  shave().UpdateEconomy(100);
  EXPECT_EQ(prefs(PrefKeys::Coin), 2147483647) << "a balance at the top of the range stays there";
}

TEST_F(ShaveSystemTest, CompletionPaysThreeSecondsLaterAndThePausePanelDoesNotStopIt) {
  load_mini_shop();
  frames(1);
  shave().CheckMissionComplete();
  auto& anim = *object("male").get_component<engine::AnimationController>();
  EXPECT_EQ(anim.last_bool("sitman"), false);
  EXPECT_EQ(anim.last_bool("complete"), true);
  // The effects are expected from the call itself, with no frame stepped in between. "Approve" is
  // shown only for the wait: the delayed step switches it off again.
  EXPECT_TRUE(object("Confetti").active_self());
  EXPECT_TRUE(object("CoinBurst").active_self());
  EXPECT_TRUE(object("Approve").active_self());
  EXPECT_FALSE(object("T5").active_self());

  shave().PausePanelFun(0);
  EXPECT_TRUE(object("Pause").active_self());
  EXPECT_TRUE(object("Interstitial").active_self()) << "ads allowed: the interstitial countdown starts";
  frames(170);  // 2.83 s
  EXPECT_EQ(prefs(PrefKeys::Coin), 0);
  // 182 frames in all make 3.03 s, so the payout has to fall between 2.83 s and 3.03 s, with the
  // pause panel open the whole time.
  frames(12);
  EXPECT_EQ(prefs(PrefKeys::Coin), 100);
  EXPECT_EQ(prefs(PrefKeys::MissionNumber), 1);
  EXPECT_EQ(prefs(PrefKeys::Tutorial), 1);
  EXPECT_EQ(prefs(PrefKeys::TutorialComplete), 1);
  EXPECT_TRUE(object("Complete").active_self());
  EXPECT_FALSE(object("Approve").active_self());
  EXPECT_EQ(coin_text(), "100");
}

TEST_F(ShaveSystemTest, AMissionThatIsNotATutorialOneCompletesNothingBeforeTheTutorialIsDone) {
  // The mission table has four entries, so 3 is its last valid index. The mission is held back
  // because of the unfinished tutorial, not because of a bad index.
  load_mini_shop({{PrefKeys::MissionNumber, 3}});
  frames(1);
  shave().CheckMissionComplete();
  EXPECT_EQ(object("male").get_component<engine::AnimationController>()->last_bool("complete"), true);
  EXPECT_FALSE(object("T5").active_self());
  // Four seconds is well past the three-second delay, so an unchanged balance means the delayed
  // step was never started, not that it is still pending.
  frames(240);
  EXPECT_FALSE(object("Confetti").active_self());
  EXPECT_FALSE(object("Approve").active_self());
  EXPECT_FALSE(object("Complete").active_self());
  EXPECT_EQ(prefs(PrefKeys::Coin), 0);
  EXPECT_EQ(prefs(PrefKeys::MissionNumber), 3);
}

// "MissionNumber" only changes when a mission completes: a stored index outside the table must not stop
// every mission from completing, or the save could never go on.
class MissionNumberOutsideTheTable : public ShaveSystemTest, public ::testing::WithParamInterface<int> {};

// The bad index is stored before loading, and 182 frames then carry the run just past the
// three-second payout. The log line must name the exact stored value, so the fallback to an
// ordinary mission stays visible.
TEST_P(MissionNumberOutsideTheTable, CompletesAsAnOrdinaryMission) {
  load_mini_shop({{PrefKeys::MissionNumber, GetParam()}});
  frames(1);
  shave().CheckMissionComplete();
  frames(182);
  EXPECT_EQ(prefs(PrefKeys::Coin), 100);
  EXPECT_EQ(prefs(PrefKeys::TutorialComplete), 1);
  EXPECT_TRUE(object("Complete").active_self());
  EXPECT_TRUE(
      logged("MissionManager.mission[" + std::to_string(GetParam()) + "]: outside the array (4 entries)"))
      << "the fault is still logged";
}

// -1 and 4 sit right beside the valid range 0 to 3; the int limits would expose index arithmetic
// that overflows.
INSTANTIATE_TEST_SUITE_P(StoredValues, MissionNumberOutsideTheTable,
                         ::testing::Values(-1, 4, 99, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max()));

// The completion check hides the last prompt of the stage it runs in, and only that one.
TEST_F(ShaveSystemTest, TheCompletionCheckHidesOnlyTheCurrentStagesPrompt) {
  const struct {
    int stage;
    const char* hidden;  // nullptr: none
  } cases[] = {{0, "T5"}, {1, "U4"}, {2, "V4"}, {3, nullptr}};
  for (const auto& c : cases) {
    engine::Engine world;
    world.prefs().set_int(PrefKeys::Tutorial, c.stage);
    // The flag follows the stage: 0 while the first stage runs, 1 for the later ones.
    world.prefs().set_int(PrefKeys::TutorialComplete, c.stage > 0 ? 1 : 0);
    auto result = engine::SceneLoader::load_file(BARBER_GAMEPLAY_DATA "/MiniShop.json");
    ASSERT_TRUE(result.ok());
    world.adopt(std::move(result.scene));
    // All three prompts are switched on first, so one found inactive afterwards was hidden by the
    // check and did not merely start that way.
    for (const char* name : {"T5", "U4", "V4"}) world.find_object(name)->set_active(true);
    world.find_single<ShaveSystem>()->CheckMissionComplete();
    for (const char* name : {"T5", "U4", "V4"}) {
      // The null test comes first because a string_view must not be built from nullptr. At stage 1
      // this is true for "U4" alone, so "T5" and "V4" must stay active; at stage 3 it is false for
      // all three.
      const bool hidden = c.hidden && std::string_view(c.hidden) == name;
      EXPECT_EQ(world.find_object(name)->active_self(), !hidden) << name << " at stage " << c.stage;
    }
  }
}

TEST_F(ShaveSystemTest, OperationsWithAnArgumentOutsideTheirVariantsDoNothing) {
  load_mini_shop({{PrefKeys::RemoveAds, 1}});
  // Tried while the panel is still closed, so a value of 2 treated like 0 would show up as an open
  // panel.
  shave().PausePanelFun(2);
  EXPECT_FALSE(object("Pause").active_self());
  shave().PausePanelFun(0);
  EXPECT_TRUE(object("Pause").active_self());
  EXPECT_FALSE(object("Interstitial").active_self()) << "ad-free: no interstitial";
  shave().PausePanelFun(1);
  EXPECT_FALSE(object("Pause").active_self());
}

TEST_F(ShaveSystemTest, UseWithAToolGoesToItsWorkingPoseAndAToolKeyOutsideTheArrayIsSkipped) {
  load_mini_shop();
  frames(1);
  auto& hand = *engine.find_single<RayCastSystem>();
  hand.currenttool = ToolUse::scissor;
  // Switched on beforehand so that finding it inactive after the call proves something.
  object("Use").set_active(true);
  shave().ToolUseFunction();
  EXPECT_EQ(object("Player").transform().position(), Vec3(0, 0, -1));
  EXPECT_FALSE(object("Stick").active_self());
  EXPECT_FALSE(object("Use").active_self());

  engine.prefs().set_int(PrefKeys::Tool, 99);
  // A spot away from the working pose (0, 0, -1), so any placement made for the bad key would be
  // noticed. The array has one entry, which leaves 0 as the only valid index.
  object("Player").transform().set_position({5, 0, 5});
  shave().ToolUseFunction();
  EXPECT_EQ(object("Player").transform().position(), Vec3(5, 0, 5));
  EXPECT_TRUE(logged("ShaveSystem.PlayerToolPos[99]: outside the array (1 entries)"));
}

TEST_F(ShaveSystemTest, ACustomerIndexOutsideTheCustomersIsLoggedAndSkipped) {
  load_mini_shop();
  frames(1);
  // Only index 0 is valid with one customer. The fault must cost no more than the customer's own
  // part: 200 frames, or 3.33 s, later the reward is still paid.
  engine.find_single<ClientSystem>()->ClientSpawnRandom = 5;
  shave().CheckMissionComplete();
  EXPECT_TRUE(logged("ClientSystem.Client[5]: outside the array (1 entries)"));
  frames(200);
  EXPECT_EQ(prefs(PrefKeys::Coin), 100) << "the mission still completes";
}

}  // namespace
