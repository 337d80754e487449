// Hand poses, one-shot sounds and the music switch, the finish tap, timed switch-off.
#include "GameplayFixture.h"
#include "gameplay/MouseClick.h"
#include "gameplay/SoundSystem.h"
#include "gameplay/handanimations.h"
#include "gameplay/offme.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/StringHash.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "state/PrefKeys.h"

namespace {

// Checks small components by driving them directly: keys fed to the input, settings and clips
// requested from SoundSystem, timed objects stepped past their delay, and taps sent to MouseClick.
// Scenes are either a few lines of inline JSON or the mini shop. Time moves only through frames,
// 60 to the second, so a delay is tested by stepping to just before and just after it.
class SmallBehavioursTest : public GameplayFixture {};

TEST_F(SmallBehavioursTest, HandPosesFireTheFirstKeyOfTheTableOnly) {
  load(R"({"objects": [{"id": "hand", "name": "Hand", "components": [
      {"class": "AnimationController", "parameters": [
          {"name": "Idle", "kind": "trigger"}, {"name": "Point", "kind": "trigger"}, {"name": "Number4", "kind": "trigger"}]},
      {"class": "handanimations"}]}]})");
  frames(1);
  auto& anim = *object("Hand").get_component<engine::AnimationController>();
  // Forgets triggers fired during the first frame, so the checks below see only what the key
  // presses cause.
  anim.clear_record();
  // W goes down before Q within the same frame, so the order of the table has to decide and not
  // the order of the presses.
  engine.input().key_pressed(engine::Key::W);
  engine.input().key_pressed(engine::Key::Q);
  frames(1);
  EXPECT_TRUE(anim.was_triggered("Idle"));
  EXPECT_FALSE(anim.was_triggered("Point")) << "Q comes first in the table; W waits";
  engine.input().key_released(engine::Key::W);
  engine.input().key_released(engine::Key::Q);
  engine.input().key_pressed(engine::Key::Z);
  frames(1);
  EXPECT_TRUE(anim.was_triggered("Number4"));
  EXPECT_EQ(object("Hand").get_component<handanimations>()->Number4, engine::string_hash("Number4"));
}

TEST_F(SmallBehavioursTest, MusicSwitchChangesOnlyTheVolumeAndIgnoresOtherValues) {
  load_mini_shop({{PrefKeys::Music, 1}});
  auto& sound = *engine.find_single<SoundSystem>();
  auto& music = *object("Music").get_component<engine::AudioSource>();
  EXPECT_EQ(music.volume(), 0.0f);
  EXPECT_TRUE(object("MusicOff").active_self());
  EXPECT_FALSE(object("MusicOn").active_self());
  // Counted while the music is muted; an equal count after switching on shows that only the volume
  // moved.
  const int plays = music.play_count();
  sound.Setting(0);
  EXPECT_EQ(music.volume(), 1.0f);
  EXPECT_EQ(music.play_count(), plays) << "audible at once without a restart";
  EXPECT_EQ(prefs(PrefKeys::Music), 0);
  // 0 is on and 1 is off; 2 is neither, so both the stored value and the volume must keep the last
  // valid setting.
  sound.Setting(2);
  EXPECT_EQ(prefs(PrefKeys::Music), 0);
  EXPECT_EQ(music.volume(), 1.0f);
}

TEST_F(SmallBehavioursTest, OneShotsCutEachOtherOffAndAnIndexOutsideTheClipsIsSkipped) {
  load_mini_shop();
  auto& sound = *engine.find_single<SoundSystem>();
  auto& one_shot = *object("OneShot").get_component<engine::AudioSource>();
  // Both requests come without a frame between them: the second replaces the clip, yet both count
  // as plays.
  sound.PlayOneTime(2);
  sound.PlayOneTime(1);
  EXPECT_EQ(one_shot.clip().name, "female done");
  EXPECT_EQ(one_shot.play_count(), 2);
  sound.PlayOneTime(42);
  EXPECT_TRUE(logged("SoundSystem.OneTimeClip[42]: outside the array (9 entries)"));
  EXPECT_EQ(one_shot.clip().name, "female done");
}

TEST_F(SmallBehavioursTest, TimedSwitchOffIsCancelledByDeactivationAndRestartedByActivation) {
  load(
      R"({"objects": [{"id": "fx", "name": "Effect", "components": [{"class": "offme", "time": 0.5, "off": true}]}]})");
  engine::SceneObject& fx = object("Effect");
  // 20 frames are 0.33 s, still short of the 0.5 s delay. Had the first delay survived the
  // switching below, the object would go off at frame 30, before the check at frame 40.
  frames(20);
  fx.set_active(false);  // switched off by other code before the delay ends
  fx.set_active(true);   // a new delay starts now
  frames(20);            // 0.67 s since the start, 0.33 s since the restart
  EXPECT_TRUE(fx.active_self());
  // This makes 32 frames since the restart, or 0.53 s, just past the new delay.
  frames(12);
  EXPECT_FALSE(fx.active_self());
}

TEST_F(SmallBehavioursTest, TimedDestroyRemovesTheObject) {
  load(
      R"({"objects": [{"id": "fx", "name": "Effect", "components": [{"class": "offme", "time": 0.1, "destory": true}]}]})");
  frames(10);
  EXPECT_EQ(engine.find_object("Effect"), nullptr);
}

TEST_F(SmallBehavioursTest, TappingFinishCompletesButAnotherNameDoesNothing) {
  load_mini_shop();
  // Despite the variable names, this object is called "Finish" and the other one "Bell". Their
  // components are the same, so only the object's name can explain a difference.
  engine::SceneObject& bell = engine.create_object("Finish");
  bell.add_component<MouseClick>();
  engine::SceneObject& other = engine.create_object("Bell");
  other.add_component<MouseClick>();
  frames(1);
  other.get_component<MouseClick>()->on_tap();
  // 3.33 s is longer than the three-second payout delay, so a completion wrongly started by this
  // tap would have paid by now.
  frames(200);
  EXPECT_EQ(prefs(PrefKeys::Coin), 0);
  bell.get_component<MouseClick>()->on_tap();
  frames(200);
  EXPECT_EQ(prefs(PrefKeys::Coin), 100);
}

}  // namespace
