#pragma once
// The mission table and the tutorial objects: types each seated customer's
// objective, performs the mission completion step, and leads on to the next
// customer. It hears the shop through ShaveSystem's event channel (hear()),
// never called by the behaviours that raise the events.
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/EventChannel.h"
#include "gameplay/Mission.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Material.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

namespace engine {
class AudioSource;
class UiText;
}  // namespace engine

class ShaveSystem;
class ClientSystem;

class MissionManager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static void describe(engine::ClassBuilder<MissionManager>& c);

  engine::Ref<ShaveSystem> shaveSystem;
  engine::Ref<ClientSystem> clientSystem;
  /// When enabled with Testing on, "MissionNumber" is set to levelno.
  bool Testing = false;
  std::int32_t levelno = 0;
  std::vector<Mission> mission;
  ObjectRef ObjectivePanel;
  engine::Ref<engine::UiText> MissoinText;
  /// The part of the objective typed so far.
  std::string currentobject;
  /// Seconds of game time between two typed characters.
  float typingspeed = 0.05f;
  engine::Ref<engine::AudioSource> typingsound;
  ObjectRef CompleteParticles;
  ObjectRef CoinParticle;
  // Reaction pictures; no operation switches them.
  ObjectRef HappyEmoji;
  ObjectRef AngryEmoji;
  ObjectRef CryEmoji;
  ObjectRef ThinkEmoji;
  ObjectRef CompletePanel;
  engine::Ref<engine::Material> bodymaterial;
  /// Tutorial objects of the first mission (at least six).
  std::vector<ObjectRef> LevelOnTutorial;
  /// Tutorial objects of the second and third missions (at least five each).
  std::vector<ObjectRef> LeveltwoTutorial;
  std::vector<ObjectRef> LevelthreeTutorial;

  /// The tutorial prompts that code shows and hides, each an entry of one of the three arrays above
  /// at its stage (the "Tutorial" key); the scene looks after every other entry.
  enum class Prompt {
    LookAtStand,
    LookAtScissors,
    PressPick,
    PickHint,
    PressUse,
    Finish,
    SecondMissionTip,
    ThirdMissionTip
  };
  struct PromptEntry {
    Prompt prompt;
    std::int32_t stage;
    std::vector<ObjectRef> MissionManager::*array;
    std::int64_t index;
  };
  // clang-format off
  static constexpr PromptEntry kPrompts[] = {
      // shown at the objective's OK, hidden at each pick (PressPick's animation controller with it)
      {Prompt::LookAtStand,      0, &MissionManager::LevelOnTutorial,    0},
      {Prompt::LookAtScissors,   0, &MissionManager::LevelOnTutorial,    1},
      {Prompt::PressPick,        0, &MissionManager::LevelOnTutorial,    2},
      // shown each frame the aim meets a stand item; nothing hides it
      {Prompt::PickHint,         0, &MissionManager::LevelOnTutorial,    3},
      // shown at each pick, hidden at every Use
      {Prompt::PressUse,         0, &MissionManager::LevelOnTutorial,    4},
      // shown when the task bar fills, hidden by the completion check
      {Prompt::Finish,           0, &MissionManager::LevelOnTutorial,    5},
      // hidden by the completion check; the scene shows them
      {Prompt::SecondMissionTip, 1, &MissionManager::LeveltwoTutorial,   4},
      {Prompt::ThirdMissionTip,  2, &MissionManager::LevelthreeTutorial, 4},
  };
  // clang-format on

  void on_enable() override;

  /// Opens the objective panel and starts typing the objective.
  void Objective();
  /// The objective panel's OK control.
  void Objectiveok();
  /// The mission completion step: 100 coins, the counters advance, the complete panel opens.
  void CompleteFun();
  /// Loads the gameplay scene again for the next customer.
  void Next();

 private:
  /// What the tutorial and the mission table do at each of the shop's events.
  void hear(GameEvent event);
  /// A stand item picked during the first mission: the prompts lead on from Pick to Use.
  void lead_to_use();
  /// The completion check: a mission the table lets complete shows its effects and, 3 s later, the panel.
  void finish_checked();
  /// Shows or hides a tutorial prompt during its own stage; at any other stage nothing changes.
  void show_prompt(Prompt prompt, bool shown);
  /// A prompt's object, or nullptr after logging that its entry is outside its array or empty.
  engine::SceneObject* prompt_object(Prompt prompt);
  /// Types the objective one 16-bit text unit at a time.
  engine::Routine ShowText();
  /// The mission entry the objective comes from, or nullptr (logged) when the table has none.
  const Mission* objective_entry();
  static const PromptEntry& entry_of(Prompt prompt);
  /// "MissionManager.LevelOnTutorial[2]": the prompt's entry, for messages.
  std::string label_of(Prompt prompt);
};
