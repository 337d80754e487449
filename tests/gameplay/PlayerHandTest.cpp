// The player's hand on the real scene, for what a scenario script cannot reach or cannot say:
// the task bar's percentage on exact fills, a second mask or pair of glasses in place of the
// first (the stand's items share one name), the punch voice of both kinds of customer, and face
// tools held on the shirt.
#include "ShopScene.h"
#include "gameplay/Customer.h"
#include "gameplay/ToolID.h"
#include "gameplay/ToolTrigerSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

using engine::SceneObject;
using ObjectRefs = std::vector<engine::Ref<SceneObject>>;

/// The first mission with Client[0] seated and the objective closed, as the player finds it.
class PlayerHandTest : public SeatedShop {
 protected:
  /// The colours of the customer's three materials, in the order body, hair, shirt.
  std::vector<engine::Colour> customer_colours() {
    return {look().DefaultBodyMat->colour(), look().DefaultHairMat->colour(),
            look().DefaultShirtMat->colour()};
  }
};

TEST_F(PlayerHandTest, TheBarShowsItsFillAsAWholePercentWithHalvesToEven) {
  SceneObject& scissors = *engine.find_object("scissor0");
  ASSERT_NO_FATAL_FAILURE(pick(scissors));
  press(shave().UseButton);
  aim_at(centre_of(*zone_of(customer(), "Beard")));
  for (int f = 0; f < 10 && !shave().TaskFillObject->active_self(); ++f) frames(1);
  ASSERT_TRUE(shave().TaskFillObject->active_self()) << "the scissors never touched the beard";

  // A frame of 5/16 s adds exactly 1/32 at 0.1 per second, so every fill below is met exactly.
  constexpr double kFrame = 0.3125;
  constexpr float kStep = 0.03125f;
  struct Case {
    float fill;
    const char* shown;
    int percentage;
  };
  const Case cases[] = {
      {0.125f, "12%", 12},   {0.375f, "38%", 38},   {0.625f, "62%", 62}, {0.875f, "88%", 88},
      {0.40625f, "41%", 41}, {0.59375f, "59%", 59}, {0.5f, "50%", 50},
  };
  engine::UiImage& bar = *shave().TaskFillImage;
  const ToolTrigerSystem& work = *shave().PlayerTool[0]->get_component<ToolTrigerSystem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    bar.set_fill_amount(c.fill - kStep);
    engine.step(kFrame);
    ASSERT_EQ(bar.fill_amount(), c.fill) << "one frame of contact did not add exactly 1/32";
    EXPECT_EQ(shave().taskfillText->text, c.shown);
    EXPECT_EQ(work.percentage, c.percentage);
  }
}

/// A kind of item on the glasses stand: its name there, its index field, what the customer wears and the hand
/// holds.
struct WornKind {
  const char* stand_name;
  std::int32_t ToolID::*index;
  ObjectRefs Customer::*worn;
  ObjectRefs ShaveSystem::*hand;
};

class SecondWornItemTest : public PlayerHandTest, public ::testing::WithParamInterface<WornKind> {};

TEST_P(SecondWornItemTest, ReplacesTheFirstOnTheCustomer) {
  const WornKind& kind = GetParam();
  const std::vector<SceneObject*> stand = all_named(kind.stand_name);
  ASSERT_GE(stand.size(), 2u);
  const std::size_t first = static_cast<std::size_t>(stand[0]->get_component<ToolID>()->*kind.index);
  const std::size_t second = static_cast<std::size_t>(stand[1]->get_component<ToolID>()->*kind.index);
  ASSERT_NE(first, second);
  const ObjectRefs& worn = look().*kind.worn;
  const ObjectRefs& hand = shave().*kind.hand;

  ASSERT_NO_FATAL_FAILURE(pick(*stand[0]));
  press(shave().UseButton);
  ASSERT_TRUE(worn[first]->active_self()) << "the first one is worn";

  ASSERT_NO_FATAL_FAILURE(pick(*stand[1]));
  EXPECT_TRUE(hand[second]->active_self()) << "the second one is in the hand";
  EXPECT_FALSE(stand[1]->active_self());
  press(shave().UseButton);
  for (std::size_t i = 0; i < worn.size(); ++i)
    EXPECT_EQ(worn[i]->active_self(), i == second) << "worn item " << i << ": only the second one is worn";
  EXPECT_FALSE(hand[second]->active_self()) << "the hand is empty";
  EXPECT_TRUE(stand[0]->active_self()) << "both stand items show on the stand";
  EXPECT_TRUE(stand[1]->active_self());
  EXPECT_FALSE(raycaster().ToolSave);
}

INSTANTIATE_TEST_SUITE_P(GlassesStand, SecondWornItemTest,
                         ::testing::Values(WornKind{"aniface", &ToolID::animalfaceid, &Customer::animalface,
                                                    &ShaveSystem::HandAnimalFace},
                                           WornKind{"ShaveGlasses", &ToolID::glassesid, &Customer::glasses,
                                                    &ShaveSystem::HandGlasses}),
                         [](const auto& info) { return std::string(info.param.stand_name); });

/// A customer and the clip a landed punch plays for them.
struct Voice {
  int client;
  const char* name;
  const char* ouch;
};

class PunchVoiceTest : public ShopScene, public ::testing::WithParamInterface<Voice> {
 protected:
  void SetUp() override {
    ShopScene::SetUp();
    // The game's own test switch picks who comes in; the first customer leaves for them.
    clients().boolTestingClient = true;
    clients().TestingClient = GetParam().client;
    clients().ClientOff();
    ASSERT_TRUE(walk_customer_to_chair()) << "Client[" << GetParam().client << "] never sat down";
  }
};

TEST_P(PunchVoiceTest, ALandedPunchSaysOuchInTheCustomersVoice) {
  SceneObject& customer = *clients().current_customer();
  ASSERT_EQ(customer.name(), GetParam().name);
  SceneObject* body = customer.find_child("Body");
  ASSERT_TRUE(body && body->tag() == "Player");
  place_player(*shave().PlayerStartPos);
  aim_at(centre_of(*body));
  frames(1);
  ASSERT_EQ(aimed_object(), body);

  raycaster().punch();
  EXPECT_EQ(sounds().OneTimeSource->clip().name, GetParam().ouch);
  EXPECT_TRUE(sounds().OneTimeSource->is_playing());
  EXPECT_EQ(customer.get_component<engine::AnimationController>()->current_state(), "punch");
  EXPECT_EQ(shave().Playerhand->current_state(), "rightpunch");
  EXPECT_TRUE(raycaster().punchparticle->active_self());
}

INSTANTIATE_TEST_SUITE_P(Customers, PunchVoiceTest,
                         ::testing::Values(Voice{0, "male", "male ouch"}, Voice{1, "female", "female ouch"}),
                         [](const auto& info) { return std::string(info.param.name); });

class FaceToolOnTheShirtTest : public PlayerHandTest, public ::testing::WithParamInterface<const char*> {};

// No face tool reaches the shirt from a working pose, so the player carries it there: from the
// shirt spray's pose, looking at the shirt, a step and a crouch put the tool's tip on the shirt's
// centre. The bar fills; nothing else happens.
TEST_P(FaceToolOnTheShirtTest, FillsTheBarWithoutAnyEffect) {
  SceneObject& item = *engine.find_object(GetParam());
  ASSERT_NO_FATAL_FAILURE(pick(item));
  SceneObject& tool = *shave().PlayerTool[static_cast<std::size_t>(item.get_component<ToolID>()->toolid)];
  ASSERT_TRUE(tool.active_self());
  const std::vector<engine::Colour> before = customer_colours();

  place_player(*shave().PlayerToolPos[11]);
  const engine::Vec3 shirt = centre_of(*zone_of(customer(), "shirt"));
  aim_at(shirt);
  const engine::Collider* tip = tip_of(tool);
  ASSERT_NE(tip, nullptr) << tool.path() << " has no working tip";
  const auto bounds = tip->world_bounds();
  engine::Transform& rig = shave().Player->transform();
  rig.set_position(rig.position() + shirt - (bounds.min + bounds.max) * 0.5f);
  frames(60);
  const float fill = shave().TaskFillImage->fill_amount();
  EXPECT_GT(fill, 0.09f) << "a second on the shirt fills a tenth of the bar";
  EXPECT_LT(fill, 0.11f);
  EXPECT_FALSE(shave().TaskFillObject->active_self()) << "the bar itself stays hidden";
  EXPECT_FALSE(tool.get_component<engine::AudioSource>()->is_playing()) << "no sound";
  for (engine::ParticleSystem* effect : tool.get_components_in_children<engine::ParticleSystem>())
    EXPECT_FALSE(effect->object().active_self()) << "no effect: " << effect->object().path();
  for (engine::AnimationController* anim : tool.get_components_in_children<engine::AnimationController>())
    for (const auto& p : anim->parameters) {
      if (p.kind == engine::AnimatorParameterKind::Bool) {
        EXPECT_FALSE(anim->get_bool(p.name)) << "no working flag: " << p.name;
      }
    }
  EXPECT_EQ(customer_colours(), before) << "no colour changes";
}

INSTANTIATE_TEST_SUITE_P(StandTools, FaceToolOnTheShirtTest,
                         ::testing::Values("scissor0", "razor1", "shaverazor2", "comb3", "bodyspray4",
                                           "hairspray5", "hairdryer6", "cutter7"));

}  // namespace
