/*
 * Carries out what the shop's controls ask for: using what is held, finishing, moving chair and
 * stand, coins, pause and scene changes. Use starts from RayCastSystem's currenttool and then
 * needs either the "Tool" key for a working pose or ToolSave for the object to put on, so a tool,
 * mask or glasses must be picked first. What becomes of the mission is left to listeners: the code
 * here raises events through events_ and does not call the mission table itself. Coins and the
 * tutorial stage live in the preference store, from which on_enable() sets the player's pose and
 * the coin label.
 */
#include "gameplay/ShaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"  // for the described partner reference only
#include "gameplay/RayCastSystem.h"
#include "gameplay/SoundSystem.h"
#include "gameplay/ToolID.h"
#include "menus/Loadingscene.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/log/Printable.h"
#include "platform/object/Checked.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

using engine::SceneObject;

void ShaveSystem::describe(engine::ClassBuilder<ShaveSystem>& c) {
  c.state("rayCastSystem", &ShaveSystem::rayCastSystem)
      .state("soundSystem", &ShaveSystem::soundSystem)
      .state("clientSystem", &ShaveSystem::clientSystem)
      .state("missionManager", &ShaveSystem::missionManager)
      .field("PickButton", &ShaveSystem::PickButton)
      .field("UseButton", &ShaveSystem::UseButton)
      .field("ThrowButton", &ShaveSystem::ThrowButton)
      .field("GlassesStandRotate", &ShaveSystem::GlassesStandRotate)
      .field("TaskFillObject", &ShaveSystem::TaskFillObject)
      .field("TaskFillImage", &ShaveSystem::TaskFillImage)
      .field("taskfillText", &ShaveSystem::taskfillText)
      .field("cointtext", &ShaveSystem::cointtext)
      .field("Player", &ShaveSystem::Player)
      .field("Playerhand", &ShaveSystem::Playerhand)
      .field("PlayerJoyStick", &ShaveSystem::PlayerJoyStick)
      .field("PlayerStartPos", &ShaveSystem::PlayerStartPos)
      .field("PlayerTutorialPos", &ShaveSystem::PlayerTutorialPos)
      .field("Cutscene", &ShaveSystem::Cutscene)
      .field("HandAnimalFace", &ShaveSystem::HandAnimalFace)
      .field("HandGlasses", &ShaveSystem::HandGlasses)
      .field("PlayerTool", &ShaveSystem::PlayerTool)
      .field("PlayerToolPos", &ShaveSystem::PlayerToolPos)
      .field("Frame", &ShaveSystem::Frame)
      .field("pictureimage", &ShaveSystem::pictureimage)
      .field("ApprovePng", &ShaveSystem::ApprovePng)
      .field("moveSpeed", &ShaveSystem::moveSpeed)
      .field("minHeight", &ShaveSystem::minHeight)
      .field("maxHeight", &ShaveSystem::maxHeight)
      .field("Chair", &ShaveSystem::Chair)
      .field("Stand", &ShaveSystem::Stand)
      .field("rotationSpeed", &ShaveSystem::rotationSpeed)
      .field("PausePanel", &ShaveSystem::PausePanel)
      .field("SceneLoading", &ShaveSystem::SceneLoading)
      .field("InterstialLoading", &ShaveSystem::InterstialLoading)
      .field("PlayerMain", &ShaveSystem::PlayerMain)
      .field("PlayerCamera", &ShaveSystem::PlayerCamera)
      .field("PlayerUi", &ShaveSystem::PlayerUi)
      .field("CompletePanel", &ShaveSystem::CompletePanel)
      .operation("startpos", &ShaveSystem::startpos)
      .operation("UpdateEconomy", &ShaveSystem::UpdateEconomy)
      .operation("ToolUseFunction", &ShaveSystem::ToolUseFunction)
      .operation("CheckMissionComplete", &ShaveSystem::CheckMissionComplete)
      .operation("completePanel", &ShaveSystem::completePanel)
      .operation("Punch", &ShaveSystem::Punch)
      .operation("MoveChairUP", &ShaveSystem::MoveChairUP)
      .operation("MoveChairDown", &ShaveSystem::MoveChairDown)
      .operation("RotateLeft", &ShaveSystem::RotateLeft)
      .operation("RotateRight", &ShaveSystem::RotateRight)
      .operation("PausePanelFun", &ShaveSystem::PausePanelFun)
      .operation("AdCall", &ShaveSystem::AdCall)
      .operation("back", &ShaveSystem::back)
      .operation("Restart", &ShaveSystem::Restart);
}

void ShaveSystem::on_enable() {
  ins = this;
  engine().cursor().set_lock_mode(engine::CursorLockMode::None);
  engine().cursor().set_visible(true);
  engine().find_partners(rayCastSystem, clientSystem, missionManager, soundSystem);
  engine::set_active(Cutscene, true);
  startpos();
  if (cointtext) cointtext->text = std::to_string(engine().prefs().get_int(PrefKeys::Coin));
}

// The comparison leaves ins alone when another instance has been enabled since and put itself
// there.
void ShaveSystem::on_disable() {
  if (ins == this) ins = nullptr;  // a static must not outlive the behaviour it names
}

// A "Tutorial" value of 0 selects PlayerTutorialPos, any other value PlayerStartPos. If the
// selected pose is unset the player stays put; the other pose is not tried.
void ShaveSystem::startpos() {
  SceneObject* pose =
      engine().prefs().get_int(PrefKeys::Tutorial) == 0 ? PlayerTutorialPos.get() : PlayerStartPos.get();
  if (!Player || !pose) return;
  Player->transform().set_position(pose->transform().position());
  Player->transform().set_rotation(pose->transform().rotation());
}

// Adds to the stored balance, or lowers it for a negative amount. The sum is taken in 64 bits so
// that it can be clamped before it is narrowed: 2147483600 plus 100 is stored as 2147483647.
void ShaveSystem::UpdateEconomy(int economy) {
  engine::PreferenceStore& prefs = engine().prefs();
  // Saturate rather than wrap: a balance past the 32-bit range must not turn negative.
  const std::int64_t sum = static_cast<std::int64_t>(prefs.get_int(PrefKeys::Coin)) + economy;
  prefs.set_int(PrefKeys::Coin, static_cast<std::int32_t>(
                                    std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max())));
  // Read back from the store, so the label shows the clamped balance and not the raw sum.
  if (cointtext) cointtext->text = std::to_string(prefs.get_int(PrefKeys::Coin));
}

SceneObject* ShaveSystem::current_customer() {
  return clientSystem ? clientSystem->current_customer() : nullptr;
}

// The customer's object name picks the sound and must be exactly "male" or "female"; any other
// name stays silent.
void ShaveSystem::reaction_sound(int male, int female) {
  SceneObject* customer = current_customer();
  if (!customer || !soundSystem) return;
  if (customer->name() == "male")
    soundSystem->PlayOneTime(male);
  else if (customer->name() == "female")
    soundSystem->PlayOneTime(female);
}

// The Use control: currenttool selects one of three actions. Hand tools move the player to a
// working pose, masks and glasses go onto the customer, and complete runs the completion check.
// With None, or without a RayCastSystem, no action runs.
void ShaveSystem::ToolUseFunction() {
  const ToolUse tool = rayCastSystem ? rayCastSystem->currenttool : ToolUse::None;
  if (is_hand_tool(tool)) {
    // The key was written by pick_tool(), so PlayerToolPos must keep the same order as PlayerTool:
    // a toolid of 3 shows PlayerTool[3] in the hand and puts the player at PlayerToolPos[3].
    const int index = engine().prefs().get_int(PrefKeys::Tool);
    if (SceneObject* pose = engine::checked_ref(*this, &ShaveSystem::PlayerToolPos, index, engine().log())) {
      if (Player) {
        Player->transform().set_position(pose->transform().position());
        Player->transform().set_rotation(pose->transform().rotation());
      }
      // Depends on the pose alone: without one the controls stay as they are.
      controls_.show(ControlPanel::Moment::AtWork);
    }
  } else if (tool == ToolUse::animalface || tool == ToolUse::glasses) {
    put_on(tool == ToolUse::animalface);
  } else if (tool == ToolUse::complete) {
    // FinishChecked is raised inside this call, so listeners hear it before the ToolUsed below.
    CheckMissionComplete();
  }
  // Raised at each Use, even when no action ran or put_on() gave up, so it means that Use was
  // pressed and not that a tool worked.
  events_.raise(GameEvent::ToolUsed);
}

// Moves the held mask or glasses onto the current customer and empties the hand. One index serves
// both sides: with an animalfaceid of 2, HandAnimalFace[2] goes off and the customer's
// animalface[2] goes on, so the two arrays must keep the same order. The same holds for glasses
// and glassesid.
void ShaveSystem::put_on(bool mask) {
  SceneObject* held = rayCastSystem ? rayCastSystem->ToolSave.get() : nullptr;
  ToolID* id = held ? held->get_component<ToolID>() : nullptr;
  SceneObject* customer = current_customer();
  Customer* look = customer ? customer->get_component<Customer>() : nullptr;
  if (!id || !look) {
    engine().log().error(std::string("ShaveSystem.ToolUseFunction: ") +
                         (mask ? "a mask needs" : "glasses need") +
                         " a held object with a ToolID and a customer");
    return;
  }
  engine::Log& log = engine().log();
  const std::vector<ObjectRef>& on_customer = mask ? look->animalface : look->glasses;
  const int index = mask ? id->animalfaceid : id->glassesid;
  SceneObject* worn =
      engine::checked_ref(*look, mask ? &Customer::animalface : &Customer::glasses, index, log);
  SceneObject* hand =
      engine::checked_ref(*this, mask ? &ShaveSystem::HandAnimalFace : &ShaveSystem::HandGlasses, index, log);
  // Both entries are looked up before anything is switched, so a bad index leaves the customer's
  // look, the hand and ToolSave as they were.
  if (!worn || !hand) return;
  // At most one of each is worn: a new one replaces the old.
  for (const ObjectRef& o : on_customer) engine::set_active(o, false);
  // Has to follow the loop, which also switches this entry off when the same one was already worn.
  worn->set_active(true);
  hand->set_active(false);
  held->set_active(true);  // the stand item shows on the stand again; a mask taken off is the worn one
  controls_.show(ControlPanel::Moment::HandEmptied);
  if (auto* anim = customer->get_component<engine::AnimationController>()) anim->play("clap");
  // From now on the mask counts as an ordinary item; if the flag stayed set, throwing it after a
  // later pick from the stand would leave it hidden.
  if (mask) id->animalgrab = false;
  reaction_sound(4, 3);
  // rayCastSystem cannot be null here, as held came from it and id from held. Emptying ToolSave
  // lets the aim ray run again and Pick work; currenttool keeps its value.
  rayCastSystem->ToolSave.reset();
}

// Reached from Use when currenttool is complete and from a tap on the "Finish" object. It plays
// the customer's reaction and then reports the check; a missing customer or animation controller
// does not hold the report back.
void ShaveSystem::CheckMissionComplete() {
  if (SceneObject* customer = current_customer()) {
    if (auto* anim = customer->get_component<engine::AnimationController>()) {
      // The two flags change together, so the controller is not left with both sitman and complete
      // set.
      anim->set_bool("sitman", false);
      anim->set_bool("complete", true);
    } else {
      engine().log().error("ShaveSystem.CheckMissionComplete: customer '" +
                           engine::printable(customer->name()) + "' has no animation controller");
    }
  }
  reaction_sound(2, 1);
  // The customer reacts whatever follows; whether the mission completes is the mission table's to say.
  events_.raise(GameEvent::FinishChecked);
}

// Listeners hear that the panel is due before ApprovePng is hidden, so they still find it as it
// was.
void ShaveSystem::completePanel() {
  events_.raise(GameEvent::CompletePanelDue);
  engine::set_active(ApprovePng, false);
}

// Plays the hand's swing alone; the hit test, the customer's reaction and the effect belong to
// RayCastSystem's punch().
void ShaveSystem::Punch() {
  if (Playerhand) Playerhand->play("rightpunch");
}

// On purpose, not a slip: the step reads this controller's own position (not the chair's) and the
// direction's z, while the up and down controls pass their direction in y. So the chair is only held at
// the controller's x and y with its z inside minHeight..maxHeight, and the scene stands the controller
// at the chair (SceneContractTest), so the chair stays where it is. Its visible rise and fall are the
// "chairup" and "chairdown" animation states. Do not "fix" it: the tools' working poses are placed for
// the chair at rest, and a chair that really moved would carry the seated customer's work zones away.
void ShaveSystem::MoveChair(const engine::Vec3& direction) {
  if (!Chair) return;
  const engine::Vec3 p = transform().position();
  // Both callers pass a z of 0, so moveSpeed and the frame time drop out and z is the controller's
  // own, clamped: with limits 0 and 1, a z of 1.2 becomes 1. std::clamp requires that minHeight is
  // not above maxHeight.
  const float z = std::clamp(p.z + direction.z * moveSpeed * static_cast<float>(engine().time().delta()),
                             minHeight, maxHeight);
  Chair->transform().set_position({p.x, p.y, z});
}

void ShaveSystem::MoveChairUP() {
  MoveChair({0, 1, 0});
  if (Chair) {
    // Sound and animation are looked up separately, so a chair lacking one still gets the other.
    if (auto* sound = Chair->get_component<engine::AudioSource>()) sound->play();
    if (auto* anim = Chair->get_component<engine::AnimationController>()) anim->set_trigger("chairup");
  }
  engine().log().info("Click2");
}

void ShaveSystem::MoveChairDown() {
  MoveChair({0, -1, 0});
  if (Chair) {
    if (auto* sound = Chair->get_component<engine::AudioSource>()) sound->play();
    if (auto* anim = Chair->get_component<engine::AnimationController>()) anim->set_trigger("chairdown");
  }
  engine().log().info("Click3");
}

void ShaveSystem::RotateLeft() {
  // Scaled by the frame time, so the turn does not depend on the frame rate if this is called each
  // frame: a rotationSpeed of 90 turns 1.8 in a frame of 0.02 s. RotateRight() uses the same
  // amount with the sign reversed.
  if (Stand) Stand->transform().rotate_about_up(rotationSpeed * static_cast<float>(engine().time().delta()));
}

void ShaveSystem::RotateRight() {
  if (Stand) Stand->transform().rotate_about_up(-rotationSpeed * static_cast<float>(engine().time().delta()));
}

// An argument of 0 opens the panel and may bring up the ad screen, 1 closes the panel, and other
// values do nothing. Closing leaves InterstialLoading as it is.
void ShaveSystem::PausePanelFun(int pause) {
  if (pause == 0) {
    engine::set_active(PausePanel, true);
    AdCall();
  } else if (pause == 1) {
    engine::set_active(PausePanel, false);
  }
}

void ShaveSystem::AdCall() {
  // Exactly 1 turns the ad screen off; any other stored value still shows it.
  if (engine().prefs().get_int(PrefKeys::RemoveAds) != 1) engine::set_active(InterstialLoading, true);
}

// Leaves the scene by way of Loadingscene, whose mainmenu or gameplay flag names the destination.
// Without that component nothing is switched on and the player stays in the current scene.
void ShaveSystem::load_through_loading_screen(bool main_menu) {
  Loadingscene* loading = SceneLoading ? SceneLoading->get_component<Loadingscene>() : nullptr;
  if (!loading) {
    engine().log().error(engine::field_label(*this, &SceneLoading) +
                         ": no loading screen with a Loadingscene");
    return;
  }
  (main_menu ? loading->mainmenu : loading->gameplay) = true;
  // Activated after the flag is set, so whatever Loadingscene does on becoming active already
  // finds its destination.
  SceneLoading->set_active(true);
}

void ShaveSystem::back() {
  load_through_loading_screen(true);
}

void ShaveSystem::Restart() {
  load_through_loading_screen(false);
}
