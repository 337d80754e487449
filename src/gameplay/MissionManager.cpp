#include "gameplay/MissionManager.h"

#include <limits>

#include "gameplay/ClientSystem.h"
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
  if (Testing) engine().prefs().set_int(PrefKeys::MissionNumber, levelno);
}

const Mission* MissionManager::objective_entry() {
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  const std::int64_t index = complete ? 0 : engine().prefs().get_int(PrefKeys::MissionNumber);
  return engine::checked(*this, &MissionManager::mission, index, engine().log());
}

// Each call starts its own typing routine, and OK does not stop one: a second seating while the first
// objective types makes two routines write the text until each reaches the end. Both are intended.
void MissionManager::Objective() {
  engine::set_active(ObjectivePanel, true);
  if (const Mission* entry = objective_entry())
    if (MissoinText) MissoinText->text = entry->MissionObjective;
  start_routine(ShowText());
}

engine::Routine MissionManager::ShowText() {
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  for (std::size_t i = 0;; ++i) {
    // While the tutorial runs, the entry is looked up again at every step, as "MissionNumber" may change.
    const Mission* entry =
        complete ? engine::checked(*this, &MissionManager::mission, 0, engine().log()) : objective_entry();
    if (!entry) break;
    const std::u16string source = engine::utf8_to_utf16(entry->MissionObjective);
    if (i >= source.size()) break;
    currentobject = engine::utf16_to_utf8(std::u16string_view(source).substr(0, i + 1));
    if (MissoinText) MissoinText->text = currentobject;
    if (typingsound) typingsound->play();
    co_await engine::wait_seconds(typingspeed);
  }
  if (typingsound) typingsound->stop();
}

void MissionManager::Objectiveok() {
  if (engine().prefs().get_int(PrefKeys::Tutorial) == 0) {
    for (Prompt p : {Prompt::LookAtStand, Prompt::LookAtScissors, Prompt::PressPick}) show_prompt(p, true);
    if (engine::SceneObject* guide = prompt_object(Prompt::PressPick)) {
      if (auto* anim = guide->get_component<engine::AnimationController>())
        anim->set_enabled(true);
      else
        engine().log().error(label_of(Prompt::PressPick) + ": no animation controller to switch on");
    }
  }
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
  if (prefs.get_int(PrefKeys::Tutorial) >= 1) prefs.set_int(PrefKeys::TutorialComplete, 1);
  engine::set_active(CompletePanel, true);
}

namespace {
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
  const PromptEntry& e = entry_of(prompt);
  return engine::checked_ref(*this, e.array, e.index, engine().log());
}

void MissionManager::show_prompt(Prompt prompt, bool shown) {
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
