#pragma once
// The controller of the gameplay scene and the hub of its references: controls,
// player rig, hand copies of tools, masks and glasses, chair, stand, task bar,
// target picture and panels. Runs Use, the mission completion check, coins,
// and the small scene controls. Owns which controls show (controls()) and the
// channel the shop's events go through (events()).
#include <vector>

#include "gameplay/ControlPanel.h"
#include "gameplay/EventChannel.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {
class AnimationController;
class UiImage;
class UiText;
}  // namespace engine

class RayCastSystem;
class SoundSystem;
class ClientSystem;
class MissionManager;

class ShaveSystem : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static void describe(engine::ClassBuilder<ShaveSystem>& c);

  /// Set to this behaviour when it is enabled.
  static inline ShaveSystem* ins = nullptr;

  engine::Ref<RayCastSystem> rayCastSystem;
  engine::Ref<SoundSystem> soundSystem;
  engine::Ref<ClientSystem> clientSystem;
  // Found for scripts and debugging views only: the tutorial hears events() instead of being called.
  engine::Ref<MissionManager> missionManager;
  ObjectRef PickButton;
  ObjectRef UseButton;
  ObjectRef ThrowButton;
  ObjectRef GlassesStandRotate;
  ObjectRef TaskFillObject;
  engine::Ref<engine::UiImage> TaskFillImage;
  engine::Ref<engine::UiText> taskfillText;
  engine::Ref<engine::UiText> cointtext;
  ObjectRef Player;
  engine::Ref<engine::AnimationController> Playerhand;
  ObjectRef PlayerJoyStick;
  ObjectRef PlayerStartPos;
  ObjectRef PlayerTutorialPos;
  ObjectRef Cutscene;
  std::vector<ObjectRef> HandAnimalFace;
  std::vector<ObjectRef> HandGlasses;
  std::vector<ObjectRef> PlayerTool;
  std::vector<ObjectRef> PlayerToolPos;
  ObjectRef Frame;
  engine::Ref<engine::UiImage> pictureimage;
  ObjectRef ApprovePng;
  float moveSpeed = 2;
  float minHeight = -0.069f;
  float maxHeight = 0.035f;
  ObjectRef Chair;
  ObjectRef Stand;
  float rotationSpeed = 100;
  ObjectRef PausePanel;
  ObjectRef SceneLoading;
  ObjectRef InterstialLoading;
  // Declared by the scene and used by no operation.
  ObjectRef PlayerMain;
  ObjectRef PlayerCamera;
  ObjectRef PlayerUi;
  ObjectRef CompletePanel;

  void on_enable() override;
  void on_disable() override;

  /// The only switch of Pick, Use, Throw, the joystick and the stand's rotate controls.
  ControlPanel& controls() { return controls_; }
  /// The scene's event channel: the shop's behaviours raise, MissionManager listens.
  EventChannel& events() { return events_; }

  /// Places the player by the "Tutorial" key: the tutorial pose at stage 0, else the start pose.
  void startpos();
  /// Adds coins and shows the stored balance.
  void UpdateEconomy(int economy);
  /// The Use control: go to the tool's working pose, put on a mask or glasses, or finish.
  void ToolUseFunction();
  /// The mission completion check; a completing mission opens the complete panel 3 s later.
  void CheckMissionComplete();
  /// Plays the hand's punch.
  void Punch();
  void MoveChairUP();
  void MoveChairDown();
  /// One step of stand rotation per call.
  void RotateLeft();
  void RotateRight();
  /// 0 opens the pause panel (and offers an interstitial), 1 closes it.
  void PausePanelFun(int pause);
  /// Offers an interstitial unless the game is ad-free.
  void AdCall();
  /// Leaves for the main menu through the loading screen.
  void back();
  /// Loads the gameplay scene afresh through the loading screen.
  void Restart();

 private:
  /// The completion step, reached through the delayed call "completePanel".
  void completePanel();
  void MoveChair(const engine::Vec3& direction);
  /// Puts the held mask (or glasses) on the current customer.
  void put_on(bool mask);
  /// Reaction sound by the current customer's name: `male` or `female` index, none for other names.
  void reaction_sound(int male, int female);
  /// The current customer, or nullptr (logged) when the index is outside the customers.
  engine::SceneObject* current_customer();
  void load_through_loading_screen(bool main_menu);

  // Declared after the fields it names, as it holds them by reference.
  ControlPanel controls_{*this, PickButton, UseButton, ThrowButton, PlayerJoyStick, GlassesStandRotate};
  EventChannel events_;
};
