#include "gameplay/MissionManager.h"

#include <limits>

#include "gameplay/ClientSystem.h"  // for the described partner reference only
#include "gameplay/ShaveSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/object/Checked.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/TextEncoding.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

void MissionManager::describe(engine::ClassBuilder<MissionManager>& c) {
  c.state("shaveSystem", &MissionManager::shaveSystem)
      .state("clientSystem", &MissionManager::clientSystem)
      .field("Testing", &MissionManager::Testing)
      .field("levelno", &MissionManager::levelno)
      .field("mission", &MissionManager::mission)
      .field("ObjectivePanel", &MissionManager::ObjectivePanel)
      .field("MissoinText", &MissionManager::MissoinText)
      .state("currentobject", &MissionManager::currentobject)
      .field("typingspeed", &MissionManager::typingspeed)
      .field("typingsound", &MissionManager::typingsound)
      .field("CompleteParticles", &MissionManager::CompleteParticles)
      .field("CoinParticle", &MissionManager::CoinParticle)
      .field("HappyEmoji", &MissionManager::HappyEmoji)
      .field("AngryEmoji", &MissionManager::AngryEmoji)
      .field("CryEmoji", &MissionManager::CryEmoji)
      .field("ThinkEmoji", &MissionManager::ThinkEmoji)
      .field("CompletePanel", &MissionManager::CompletePanel)
      .field("bodymaterial", &MissionManager::bodymaterial)
      .field("LevelOnTutorial", &MissionManager::LevelOnTutorial)
      .field("LeveltwoTutorial", &MissionManager::LeveltwoTutorial)
      .field("LevelthreeTutorial", &MissionManager::LevelthreeTutorial)
      .operation("Objective", &MissionManager::Objective)
      .operation("Objectiveok", &MissionManager::Objectiveok)
      .operation("CompleteFun", &MissionManager::CompleteFun)
      .operation("Next", &MissionManager::Next);
}

namespace {

// Adds one to a stored counter; a counter at the top of the 32-bit range stays there instead of wrapping.
void increment(engine::PreferenceStore& prefs, std::string_view key) {
  const std::int32_t v = prefs.get_int(key);
  if (v < std::numeric_limits<std::int32_t>::max()) prefs.set_int(key, v + 1);
}

}  // namespace

void MissionManager::on_enable() {
  engine().find_partners(shaveSystem, clientSystem);
  if (shaveSystem)
    shaveSystem->events().subscribe(*this, [](engine::Component& self, GameEvent event) {
      static_cast<MissionManager&>(self).hear(event);
    });
  if (Testing) engine().prefs().set_int(PrefKeys::MissionNumber, levelno);
}

const Mission* MissionManager::objective_entry() {
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  // With "MissionNumber" at 2, the entry is mission[2] during the tutorial but mission[0] once it
  // is complete.
  const std::int64_t index = complete ? 0 : engine().prefs().get_int(PrefKeys::MissionNumber);
  return engine::checked(*this, &MissionManager::mission, index, engine().log());
}

// Each call starts its own typing routine, and OK does not stop one: a second seating while the first
// objective types makes two routines write the text until each reaches the end. Both are intended.
void MissionManager::Objective() {
  engine::set_active(ObjectivePanel, true);
  // An empty objective gives ShowText nothing to type, so this assignment is what clears the
  // previous text.
  if (const Mission* entry = objective_entry())
    if (MissoinText) MissoinText->text = entry->MissionObjective;
  start_routine(ShowText());
}

engine::Routine MissionManager::ShowText() {
  // A routine that starts with the flag set stays on entry 0. One that starts without it can move
  // to entry 0 midway, keeping its position i, because objective_entry reads the flag again.
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  for (std::size_t i = 0;; ++i) {
    // While the tutorial runs, the entry is looked up again at every step, as "MissionNumber" may change.
    const Mission* entry =
        complete ? engine::checked(*this, &MissionManager::mission, 0, engine().log()) : objective_entry();
    if (!entry) break;
    const std::u16string source = engine::utf8_to_utf16(entry->MissionObjective);
    if (i >= source.size()) break;
    // For "Trim", i = 0 gives "T" and i = 3 gives the whole word; i = 4 ends the loop.
    currentobject = engine::utf16_to_utf8(std::u16string_view(source).substr(0, i + 1));
    if (MissoinText) MissoinText->text = currentobject;
    if (typingsound) typingsound->play();
    // entry is not used after this wait: the next pass looks it up again, so a table changed
    // meanwhile is not read through an old pointer.
    co_await engine::wait_seconds(typingspeed);
  }
  // Both exits from the loop lead here, so the sound also stops when the entry lookup fails.
  if (typingsound) typingsound->stop();
}

void MissionManager::Objectiveok() {
  // show_prompt tests the stage itself, but prompt_object does not; this test keeps the guide's
  // animation from starting at later stages.
  if (engine().prefs().get_int(PrefKeys::Tutorial) == 0) {
    for (Prompt p : {Prompt::LookAtStand, Prompt::LookAtScissors, Prompt::PressPick}) show_prompt(p, true);
    if (engine::SceneObject* guide = prompt_object(Prompt::PressPick)) {
      if (auto* anim = guide->get_component<engine::AnimationController>())
        anim->set_enabled(true);
      else
        engine().log().error(label_of(Prompt::PressPick) + ": no animation controller to switch on");
    }
  }
  // Runs at every stage. An empty shaveSystem or Frame is passed over silently; only a Frame
  // without the animation is logged.
  if (shaveSystem && shaveSystem->Frame) {
    if (auto* animation = shaveSystem->Frame->get_component<engine::UiAnimation>())
      animation->set_enabled(true);
    else
      engine().log().error(engine::field_label(*shaveSystem, &shaveSystem->Frame) +
                           ": no UI animation to switch on");
  }
  engine::set_active(ObjectivePanel, false);
}

void MissionManager::CompleteFun() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (shaveSystem) shaveSystem->UpdateEconomy(100);
  increment(prefs, PrefKeys::MissionNumber);
  increment(prefs, PrefKeys::Tutorial);  // counts on past the tutorial: stage 3 and up means none
  // Reads the counter after its increment: a stored 0 has become 1, so the same call sets the
  // flag.
  if (prefs.get_int(PrefKeys::Tutorial) >= 1) prefs.set_int(PrefKeys::TutorialComplete, 1);
  engine::set_active(CompletePanel, true);
}

void MissionManager::hear(GameEvent event) {
  switch (event) {
    case GameEvent::CustomerSeated:
      Objective();
      break;
    case GameEvent::AimedAtItem:
      show_prompt(Prompt::PickHint, true);
      break;
    case GameEvent::ToolPicked:
      lead_to_use();
      break;
    case GameEvent::ToolUsed:
      show_prompt(Prompt::PressUse, false);
      break;
    case GameEvent::TaskDone:
      show_prompt(Prompt::Finish, true);
      break;
    case GameEvent::FinishChecked:
      finish_checked();
      break;
    case GameEvent::CompletePanelDue:
      CompleteFun();
      break;
  }
}

void MissionManager::lead_to_use() {
  if (engine().prefs().get_int(PrefKeys::Tutorial) != 0) return;
  for (Prompt p : {Prompt::LookAtStand, Prompt::LookAtScissors, Prompt::PressPick}) show_prompt(p, false);
  if (engine::SceneObject* guide = prompt_object(Prompt::PressPick))
    if (auto* anim = guide->get_component<engine::AnimationController>()) anim->set_enabled(false);
  show_prompt(Prompt::PressUse, true);
  // Back to the heading of the tutorial's start pose (0, -11, 0 in the scene), whatever the player
  // turned to while picking, so the Use step starts from the view the tutorial was laid out for.
  if (shaveSystem && shaveSystem->Player) shaveSystem->Player->transform().set_euler_angles({0, -11, 0});
}

void MissionManager::finish_checked() {
  engine::PreferenceStore& prefs = engine().prefs();
  // Until the tutorial is complete only the tutorial's own mission ids (0, 1, 2) pay and open the complete
  // panel; a mission forced by Testing may not.
  bool completes = prefs.get_int(PrefKeys::TutorialComplete) == 1;
  if (!completes) {
    // "MissionNumber" changes only when a mission completes, so a stored index outside the table would
    // block every later mission for good: such an entry counts as an ordinary mission (the fault is
    // still logged). Entries of the table keep their MissionID rule.
    const Mission* m = engine::checked(*this, &MissionManager::mission,
                                       prefs.get_int(PrefKeys::MissionNumber), engine().log());
    completes = !m || m->MissionID == 0 || m->MissionID == 1 || m->MissionID == 2;
  }
  if (completes) {
    engine::set_active(CompleteParticles, true);
    engine::set_active(CoinParticle, true);
    if (shaveSystem) {
      engine::set_active(shaveSystem->ApprovePng, true);
      shaveSystem->invoke("completePanel", 3);
    }
  }
  // Each prompt goes only at its own stage, so at most one of these changes anything.
  show_prompt(Prompt::Finish, false);
  show_prompt(Prompt::SecondMissionTip, false);
  show_prompt(Prompt::ThirdMissionTip, false);
}

namespace {
// entry_of indexes kPrompts without a range check, so this compile-time test guards it.
// ThirdMissionTip is 7, which requires 8 rows; a prompt added after it must take its place in the
// size comparison.
constexpr bool prompts_in_order() {
  for (std::size_t i = 0; i < std::size(MissionManager::kPrompts); ++i)
    if (static_cast<std::size_t>(MissionManager::kPrompts[i].prompt) != i) return false;
  return std::size(MissionManager::kPrompts) ==
         static_cast<std::size_t>(MissionManager::Prompt::ThirdMissionTip) + 1;
}
static_assert(prompts_in_order(), "kPrompts has one row per Prompt, in the order of Prompt");
}  // namespace

const MissionManager::PromptEntry& MissionManager::entry_of(Prompt prompt) {
  return kPrompts[static_cast<std::size_t>(prompt)];
}

std::string MissionManager::label_of(Prompt prompt) {
  const PromptEntry& e = entry_of(prompt);
  return engine::field_label(*this, &(this->*e.array)) + "[" + std::to_string(e.index) + "]";
}

engine::SceneObject* MissionManager::prompt_object(Prompt prompt) {
  // The row holds a pointer to member, so one constant table serves each instance's own arrays.
  const PromptEntry& e = entry_of(prompt);
  return engine::checked_ref(*this, e.array, e.index, engine().log());
}

void MissionManager::show_prompt(Prompt prompt, bool shown) {
  // Returning before the lookup avoids log messages for prompts of other stages. Hiding is subject
  // to the same test, so a prompt must be hidden before CompleteFun raises the counter.
  if (engine().prefs().get_int(PrefKeys::Tutorial) != entry_of(prompt).stage) return;
  if (engine::SceneObject* o = prompt_object(prompt)) o->set_active(shown);
}

// The next customer comes with a fresh gameplay scene, the same load as the scene's restart control.
void MissionManager::Next() {
  if (shaveSystem)
    shaveSystem->Restart();
  else
    engine().log().error(engine::field_label(*this, &shaveSystem) +
                         ": no ShaveSystem to load the next customer");
}
