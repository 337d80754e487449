// Animation controllers as game code and scenario scripts drive them.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <deque>

#include "platform/animation/AnimationController.h"
#include "platform/animation/StringHash.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonDocument.h"

namespace engine {
namespace {

using Kind = AnimationController::Entry::Kind;
// Drives one controller through the calls game code makes and checks its state, its parameters and
// its record of what was set. The fixture builds an object with five parameters and three states;
// engine.step then runs frames, and it is in these that set triggers move the controller. Results
// are read from the controller itself or, for refused calls, from the warnings in the engine's
// memory log. The scene data test builds its own engine and fills the same two fields from JSON
// instead.
constexpr double kFrame = 1.0 / 60;

class AnimationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Filled while inactive and created on activation, as a loaded scene does it.
    SceneObject& o = engine.create_object("Customer");
    o.set_active(false);
    anim = &o.add_component<AnimationController>();
    // isWalking is given true and then false, and reads true once active: the third field is the
    // default and the fourth the run-time value, which creation sets from the default.
    anim->parameters = {{"isWalking", AnimatorParameterKind::Bool, true, false},
                        {"isAngry", AnimatorParameterKind::Bool, false, false},
                        {"Sit", AnimatorParameterKind::Trigger, false, false},
                        {"Wave", AnimatorParameterKind::Trigger, false, false},
                        {"Happy", AnimatorParameterKind::Trigger, false, false}};
    // Order matters: the controller starts in the first state and rebind returns to it, and Happy
    // standing after Sit decides the test that sets both triggers in one frame. Sit and Happy are
    // also triggers while Wave has no state, so both sorts of trigger can be tested.
    anim->states = {"Idle", "Sit", "Happy"};
    o.set_active(true);
  }
  // Copies out the warning texts the memory log holds at this moment. Records of other levels are
  // skipped, so an empty result does not rule out an error.
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const LogRecord& r : engine.log().memory().records())
      if (r.level == LogLevel::Warning) out.push_back(r.text);
    return out;
  }
  Engine engine;
  // Points into an object held by engine, so it is of use only as long as the engine lives.
  AnimationController* anim = nullptr;
};

TEST_F(AnimationControllerTest, StartsInTheFirstStateWithBoolDefaultsAndNoTriggers) {
  EXPECT_EQ(anim->current_state(), "Idle");
  EXPECT_TRUE(anim->get_bool("isWalking"));
  EXPECT_FALSE(anim->get_bool("isAngry"));
  // get_bool reads triggers too: it tells whether the trigger is set and not yet consumed or
  // reset.
  EXPECT_FALSE(anim->get_bool("Sit"));
  EXPECT_TRUE(anim->record().empty()) << "creation is not something game code set";
}

TEST_F(AnimationControllerTest, NameAndHashReachTheSameParameter) {
  anim->set_bool(string_hash("isAngry"), true);
  EXPECT_TRUE(anim->get_bool("isAngry"));
  anim->set_bool("isAngry", false);
  EXPECT_FALSE(anim->get_bool(string_hash("isAngry")));
  anim->set_trigger(string_hash("Wave"));
  EXPECT_TRUE(anim->get_bool("Wave"));
  anim->reset_trigger(string_hash("Wave"));
  EXPECT_FALSE(anim->get_bool("Wave"));
  // The record names parameters set by hash, so scripts can read it by name.
  EXPECT_EQ(anim->last_bool("isAngry"), false);
  // Stays true after the reset, which clears the parameter but not the fact that it was set.
  EXPECT_TRUE(anim->was_triggered("Wave"));
  // One entry for each of the four setter calls and none for the reads: isAngry at 0 and 1, Wave
  // set at 2 and reset at 3.
  ASSERT_EQ(anim->record().size(), 4u);
  EXPECT_EQ(anim->record()[0].name, "isAngry");
  EXPECT_EQ(anim->record()[3].kind, Kind::ResetTrigger);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(AnimationControllerTest, TriggerNamingAStateMovesThereAtTheNextUpdateAndIsConsumed) {
  // Gets the first frame out of the way, so the move checked below happens in an ordinary update.
  engine.step(kFrame);
  anim->set_trigger("Sit");
  EXPECT_EQ(anim->current_state(), "Idle") << "triggers act at the controller's update, not at once";
  EXPECT_FALSE(anim->was_played("Sit"));
  engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Sit");
  EXPECT_FALSE(anim->get_bool("Sit")) << "consumed";
  EXPECT_TRUE(anim->was_played("Sit"));
  EXPECT_EQ(anim->record().back().kind, Kind::Entered);
  EXPECT_EQ(anim->record().back().frame, engine.time().frame());
  // Leaves Sit by hand. Were the trigger still set, the next step would move back to Sit and the
  // check for Idle would fail.
  anim->play("Idle");
  engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Idle") << "a consumed trigger does not fire again";
}

TEST_F(AnimationControllerTest, TriggerThatIsNoStateStaysSetUntilReset) {
  anim->set_trigger("Wave");
  // Several frames show that updates alone do not clear a trigger without a state of its name;
  // game code has to reset it.
  for (int i = 0; i < 5; ++i) engine.step(kFrame);
  EXPECT_TRUE(anim->get_bool("Wave"));
  EXPECT_EQ(anim->current_state(), "Idle");
  anim->reset_trigger("Wave");
  EXPECT_FALSE(anim->get_bool("Wave"));
}

TEST_F(AnimationControllerTest, SeveralStateTriggersInOneFrameAllEnterAndTheLastDeclaredWins) {
  engine.step(kFrame);
  // Set in the reverse of the declared order to tell two rules apart: if the last call won, the
  // state would end as Sit, not Happy.
  anim->set_trigger("Happy");
  anim->set_trigger("Sit");
  engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Happy");
  // Sit is entered and left within one update, so was_played is the way to see it; current_state
  // never shows it between steps.
  EXPECT_TRUE(anim->was_played("Sit"));
  EXPECT_FALSE(anim->get_bool("Sit"));
  EXPECT_FALSE(anim->get_bool("Happy"));
}

TEST_F(AnimationControllerTest, PlaySwitchesAtOnce) {
  // No step follows: unlike a trigger, play changes the state and records it within the call.
  anim->play("Happy");
  EXPECT_EQ(anim->current_state(), "Happy");
  EXPECT_TRUE(anim->was_played("Happy"));
  EXPECT_FALSE(anim->was_played("Sit"));
  anim->clear_record();
  EXPECT_FALSE(anim->was_played("Happy"));
  EXPECT_EQ(anim->current_state(), "Happy") << "clearing the record changes no state";
}

TEST_F(AnimationControllerTest, UnknownNamesAndWrongKindsWarnAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(AnimationController&)> call;
    std::string warning;
  };
  const std::string prefix = "AnimationController on 'Customer': ";
  // The rows cover missing names, a hash that matches nothing, where the warning can give only the
  // number, and parameters of the other kind. The last row shows that states and parameters are
  // looked up apart: isWalking exists, but not as a state.
  const Case cases[] = {
      {"set_bool", [](auto& a) { a.set_bool("isRunning", true); }, "no parameter 'isRunning'"},
      {"get_bool", [](auto& a) { a.get_bool("isRunning"); }, "no parameter 'isRunning'"},
      {"set_trigger", [](auto& a) { a.set_trigger("Dance"); }, "no parameter 'Dance'"},
      {"reset_trigger", [](auto& a) { a.reset_trigger("Dance"); }, "no parameter 'Dance'"},
      {"hash", [](auto& a) { a.set_bool(string_hash("nope"), true); },
       "no parameter with hash " + std::to_string(string_hash("nope"))},
      {"play", [](auto& a) { a.play("Dance"); }, "no state 'Dance'"},
      {"trigger as bool", [](auto& a) { a.set_bool("Sit", true); },
       "parameter 'Sit' is a trigger, not a bool"},
      {"bool as trigger", [](auto& a) { a.set_trigger("isAngry"); },
       "parameter 'isAngry' is a bool, not a trigger"},
      {"parameter as state", [](auto& a) { a.play("isWalking"); }, "no state 'isWalking'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one engine, so the previous row's warning has to go before ElementsAre can
    // ask for exactly one.
    engine.log().memory().clear();
    c.call(*anim);
    EXPECT_THAT(warnings(), ::testing::ElementsAre(prefix + c.warning));
    EXPECT_EQ(anim->current_state(), "Idle");
    // isWalking is the one parameter whose default is true, so the right-hand side is the default
    // of each parameter in turn.
    for (const AnimatorParameter& p : anim->parameters) EXPECT_EQ(p.value, p.name == "isWalking") << p.name;
    EXPECT_TRUE(anim->record().empty());
  }
  // A refused call must leave nothing pending either: had set_bool set Sit after all, this step
  // would move the controller there.
  engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Idle");
}

TEST_F(AnimationControllerTest, RebindReturnsToDefaults) {
  // These four calls give rebind a bool to raise, a bool to lower, a trigger to clear and a state
  // to leave.
  anim->set_bool("isWalking", false);
  anim->set_bool("isAngry", true);
  anim->set_trigger("Wave");
  anim->play("Happy");
  anim->rebind();
  EXPECT_EQ(anim->current_state(), "Idle");
  EXPECT_TRUE(anim->get_bool("isWalking"));
  EXPECT_FALSE(anim->get_bool("isAngry"));
  EXPECT_FALSE(anim->get_bool("Wave"));
  EXPECT_EQ(anim->record().back().kind, Kind::Rebind);
  // A set trigger cleared by rebind must not move the controller later either.
  anim->set_trigger("Sit");
  anim->rebind();
  engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Idle");
}

TEST_F(AnimationControllerTest, DisabledControllerTakesParametersButDoesNotAdvance) {
  engine.step(kFrame);
  anim->set_enabled(false);
  anim->set_bool("isAngry", true);
  anim->set_trigger("Sit");
  for (int i = 0; i < 3; ++i) engine.step(kFrame);
  EXPECT_EQ(anim->current_state(), "Idle");
  EXPECT_TRUE(anim->get_bool("isAngry"));
  EXPECT_TRUE(anim->get_bool("Sit")) << "not consumed while disabled";
  // Two entries for the two setters; neither the disabling nor the three skipped updates added
  // one.
  ASSERT_EQ(anim->record().size(), 2u);
  EXPECT_TRUE(anim->record()[0].while_disabled);
  EXPECT_TRUE(anim->record()[1].while_disabled);

  anim->set_enabled(true);
  anim->set_bool("isAngry", false);
  EXPECT_FALSE(anim->record().back().while_disabled);
  engine.step(kFrame);
  // The trigger set while disabled was kept, so the first update after enabling makes the move.
  EXPECT_EQ(anim->current_state(), "Sit");

  // The other way to stop updates: the component stays enabled while its object is inactive.
  anim->object().set_active(false);
  anim->set_bool("isAngry", true);
  EXPECT_TRUE(anim->record().back().while_disabled)
      << "an inactive object's controller does not advance either";
}

TEST_F(AnimationControllerTest, RecordKeepsTheNewestEntriesWithTheirFrames) {
  const std::size_t total = AnimationController::kRecordCapacity + 40;
  for (std::size_t i = 0; i < total; ++i) {
    engine.step(kFrame);
    anim->set_bool("isAngry", i % 2 == 1);
  }
  ASSERT_EQ(anim->record().size(), AnimationController::kRecordCapacity);
  // Frame k holds set number k-1; the oldest 40 are gone.
  EXPECT_EQ(anim->record().front().frame, 41u);
  // The oldest entry left is from i = 40, and 40 is even, so it set false.
  EXPECT_FALSE(anim->record().front().value);
  EXPECT_EQ(anim->record().back().frame, engine.time().frame());
  EXPECT_EQ(anim->last_bool("isAngry"), (total - 1) % 2 == 1);
  // No value rather than true: isWalking holds its default, but nothing in this test set it, and
  // defaults are not recorded.
  EXPECT_EQ(anim->last_bool("isWalking"), std::nullopt);
}

// Scene data as the loader reads it; the documents live as long as the test.
const JsonValue& json(const std::string& text) {
  // Adding at the back of a deque leaves references to its elements valid, so a root returned
  // earlier survives later calls. A vector could move its documents as it grows.
  static std::deque<JsonDocument> documents;
  std::string error;
  documents.emplace_back().parse(text, error);
  return documents.back().root();
}

// Collects what a scene file's fields report, as the scene loader would.
class CollectingContext : public LoadContext {
 public:
  void error(const std::string& path, const std::string& message) override {
    errors.push_back(path + ": " + message);
  }
  // The declarations loaded here name no other object and no material, so these two lookups can be
  // stubs.
  void resolve_object(const JsonValue&, const std::string&, std::function<void(SceneObject&)>) override {}
  Material* material(const std::string&, const std::string&) override { return nullptr; }
  std::vector<std::string> errors;
};

TEST(AnimationControllerSceneDataTest, DeclarationsLoadFromSceneDataAndRunTimeValuesAreRefused) {
  Engine engine;
  SceneObject& o = engine.create_object("Barber");
  o.set_active(false);
  auto& anim = o.add_component<AnimationController>();
  CollectingContext ctx;
  // Fields are found by name in the class description; the field's type then does the loading,
  // into the address access gives for this instance.
  const FieldInfo* params = anim.description().field("parameters");
  const FieldInfo* states = anim.description().field("states");
  ASSERT_TRUE(params && states);
  params->type->load(json(R"([
      {"name": "isCutting", "kind": "bool", "default": true},
      {"name": "Bow", "kind": "trigger"}])"),
                     params->access(&anim), ctx, "parameters");
  states->type->load(json(R"(["Stand", "Bow"])"), states->access(&anim), ctx, "states");
  EXPECT_TRUE(ctx.errors.empty()) << ::testing::PrintToString(ctx.errors);
  o.set_active(true);
  EXPECT_EQ(anim.current_state(), "Stand");
  EXPECT_TRUE(anim.get_bool("isCutting"));
  anim.set_trigger("Bow");
  engine.step(kFrame);
  EXPECT_EQ(anim.current_state(), "Bow");

  // Loading needs just a type and a target address, so the bad data goes into a loose vector and
  // leaves the running controller alone.
  std::vector<AnimatorParameter> scratch;
  params->type->load(json(R"([{"name": "x", "value": true}, {"name": "y", "kind": "float"}])"), &scratch, ctx,
                     "parameters");
  // One error for giving a run-time value and one for the kind float; leaving out kind in the
  // first element is no error. The assert also guards the indexing below.
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_THAT(ctx.errors[0], ::testing::StartsWith("parameters[0].value: "));
  EXPECT_THAT(ctx.errors[1], ::testing::StartsWith("parameters[1].kind: "));
}

}  // namespace
}  // namespace engine
