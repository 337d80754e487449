// Customers: the spawn, the walk to the chair, seating and the objective, dismissal, data faults.
#include "GameplayFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/ToolTrigerSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

// Plays whole scenes of the mini shop on a live engine and reads the outcome from object state,
// animation flags and the log. Tests store preferences, make the scene live, then step it until
// the customer is seated. The log line "StatucCheck;" marks that moment, so walk_to_chair must
// come before any check on a seated customer.
class CustomerTest : public GameplayFixture {
 protected:
  ClientSystem& clients() { return *engine.find_single<ClientSystem>(); }
  void walk_to_chair() {
    // At 1/60 s a frame the limit is 5 s. The loop stops on the very frame the line appears, which
    // is why a test can still find just the first letter of the objective typed.
    for (int i = 0; i < 300 && !logged("StatucCheck;"); ++i) frames(1);
    ASSERT_TRUE(logged("StatucCheck;"));
  }
};

TEST_F(CustomerTest, TheFirstCustomerWalksToTheChairSitsAndGetsTheObjectiveTypedOut) {
  load_mini_shop();
  engine::SceneObject& male = object("male");
  auto& anim = *male.get_component<engine::AnimationController>();
  EXPECT_TRUE(male.active_self());
  EXPECT_EQ(anim.last_bool("walk"), true);
  walk_to_chair();
  EXPECT_EQ(male.parent(), &object("Seat"));
  EXPECT_EQ(anim.last_bool("walk"), false);
  EXPECT_EQ(anim.last_bool("sitman"), true);
  EXPECT_TRUE(object("Objective").active_self());
  EXPECT_TRUE(object("Frame").active_self());
  EXPECT_EQ(object("Picture").get_component<engine::UiImage>()->picture.name, "mission zero");

  // One character per typing step, the typing sound restarted each time.
  auto& typing = *object("Typing").get_component<engine::AudioSource>();
  auto& text = *object("ObjectiveText").get_component<engine::UiText>();
  EXPECT_EQ(text.text, "C");
  const int plays = typing.play_count();
  frames(3);  // 0.05 s
  EXPECT_EQ(text.text, "Cu");
  EXPECT_EQ(typing.play_count(), plays + 1);
  // "Cut the hair" has 12 characters and two are out, so 10 steps remain. 36 frames give 12 steps,
  // enough to finish the text and let the sound stop.
  frames(3 * 12);
  EXPECT_EQ(text.text, "Cut the hair");
  EXPECT_FALSE(typing.is_playing());
}

TEST_F(CustomerTest, SeatingBeforeTheFirstSpawnDoesNothing) {
  engine.prefs().set_int(PrefKeys::Tutorial, 0);
  // The scene is loaded here by hand because it must be changed between loading and adopt, which
  // load_mini_shop does in one go.
  auto result = engine::SceneLoader::load_file(BARBER_GAMEPLAY_DATA "/MiniShop.json");
  ASSERT_TRUE(result.ok());
  // Stage the scene with the customer system off, so that nothing has spawned yet.
  for (auto& o : result.scene->objects)
    if (o->name() == "Clients") o->set_active(false);
  engine.adopt(std::move(result.scene));
  ClientSystem* system = nullptr;
  for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().of<ClientSystem>()))
    system = static_cast<ClientSystem*>(c);
  ASSERT_NE(system, nullptr);
  system->ClientStatusCheck();
  EXPECT_FALSE(logged("StatucCheck;"));
  EXPECT_FALSE(object("Objective").active_self());
}

TEST_F(CustomerTest, ADismissedCustomerMayComeBackWithMaskAndGlassesStillOn) {
  load_mini_shop({{PrefKeys::TutorialComplete, 1}, {PrefKeys::Tutorial, 3}});
  walk_to_chair();
  // Worn items and a changed hairstyle are set directly, so the checks can tell what ClientOff
  // resets (the hair) from what it leaves (mask and glasses).
  object("Mask0").set_active(true);
  object("Glasses0").set_active(true);
  object("OwnHair").set_active(false);
  object("Style1").set_active(true);
  clients().ClientOff();  // only one customer: the same one comes again
  EXPECT_TRUE(object("male").active_self());
  EXPECT_TRUE(object("Mask0").active_self());
  EXPECT_TRUE(object("Glasses0").active_self());
  EXPECT_TRUE(object("OwnHair").active_self()) << "the hair is reset";
  EXPECT_FALSE(object("Style1").active_self());
}

TEST_F(CustomerTest, MissingPicturesAndHairstylesAreLoggedAndSkipped) {
  load_mini_shop({{PrefKeys::TutorialComplete, 1}, {PrefKeys::Tutorial, 3}});
  auto& look = *object("male").get_component<Customer>();
  // Emptied before the walk ends, because the picture is chosen during seating.
  look.customersprite.clear();
  walk_to_chair();
  EXPECT_TRUE(logged("Customer.customersprite of 'male': no target picture to choose from"));
  EXPECT_TRUE(object("Frame").active_self()) << "the rest of the seating step runs";
}

}  // namespace
