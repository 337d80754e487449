#include "gameplay/ToolTrigerSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"  // for the described partner reference only
#include "gameplay/RayCastSystem.h"
#include "gameplay/ShaveSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/object/Checked.h"
#include "platform/physics/Collider.h"
#include "platform/services/Random.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

using engine::SceneObject;

void ToolTrigerSystem::describe(engine::ClassBuilder<ToolTrigerSystem>& c) {
  c.state("shaveSystem", &ToolTrigerSystem::shaveSystem)
      .state("rayCastSystem", &ToolTrigerSystem::rayCastSystem)
      .state("clientSystem", &ToolTrigerSystem::clientSystem)
      .state("missionManager", &ToolTrigerSystem::missionManager)
      .state("originalColor", &ToolTrigerSystem::originalColor)
      .state("targetColor", &ToolTrigerSystem::targetColor)
      .state("percentage", &ToolTrigerSystem::percentage)
      .state("booliscutting", &ToolTrigerSystem::booliscutting);
}

namespace {

// The animation flag of each tool that has one, and whether it sits on the first child (the razor).
const char* flag_of(ToolUse tool) {
  switch (tool) {
    case ToolUse::scissor:
      return "scissors";
    case ToolUse::razor:
      return "razor";
    case ToolUse::shaverazor:
      return "shaverazor";
    case ToolUse::comb:
      return "comb";
    case ToolUse::cutter:
      return "Working";
    default:
      return nullptr;
  }
}

void switch_sound(SceneObject& tool, bool on) {
  if (auto* sound = tool.get_component<engine::AudioSource>()) sound->set_enabled(on);
}

}  // namespace

void ToolTrigerSystem::on_enable() {
  engine().find_partners(shaveSystem, rayCastSystem, clientSystem, missionManager);
  // A tool just taken into the hand is silent: its sound belongs to the contact with a zone.
  switch_sound(object(), false);
}

void ToolTrigerSystem::on_update() {
  if (booliscutting) TaskPercentage();
}

SceneObject* ToolTrigerSystem::hand_tool() {
  if (!shaveSystem) return nullptr;
  return engine::checked_ref(*shaveSystem, &ShaveSystem::PlayerTool, engine().prefs().get_int(PrefKeys::Tool),
                             engine().log());
}

void ToolTrigerSystem::set_working(SceneObject& tool, bool on, bool razor) {
  const ToolUse current = rayCastSystem ? rayCastSystem->currenttool : ToolUse::None;
  engine::Log& log = engine().log();
  if (const char* flag = flag_of(current)) {
    SceneObject* holder = razor ? tool.child(0) : &tool;
    auto* anim = holder ? holder->get_component<engine::AnimationController>() : nullptr;
    if (anim)
      anim->set_bool(flag, on);
    else
      log.error("ToolTrigerSystem: hand tool '" + engine::printable(tool.name()) +
                "' has no controller for \"" + flag + "\"");
  }
  switch_sound(tool, on);
  const std::size_t effect = razor ? 1 : 0;
  if (SceneObject* child = tool.child(effect))
    child->set_active(on);
  else
    log.error("ToolTrigerSystem: hand tool '" + engine::printable(tool.name()) + "' has no child " +
              std::to_string(effect));
}

void ToolTrigerSystem::fade(const engine::Ref<engine::Material>& material) {
  if (!material || !shaveSystem || !shaveSystem->TaskFillImage) return;
  const float t = std::clamp(shaveSystem->TaskFillImage->fill_amount(), 0.0f, 1.0f);
  material->set_colour(engine::lerp(originalColor, targetColor, t));
}

void ToolTrigerSystem::work_on_face() {
  const ToolUse current = rayCastSystem ? rayCastSystem->currenttool : ToolUse::None;
  if (current == ToolUse::None || current == ToolUse::shirtspray || current == ToolUse::animalface ||
      current == ToolUse::glasses || current == ToolUse::complete)
    return;
  SceneObject* tool = hand_tool();
  if (!tool || !shaveSystem) return;
  set_working(*tool, true, current == ToolUse::razor);
  engine::set_active(shaveSystem->TaskFillObject, true);
  if (current == ToolUse::bodyspray || current == ToolUse::hairspray) {
    SceneObject* customer = clientSystem ? clientSystem->current_customer() : nullptr;
    if (Customer* look = customer ? customer->get_component<Customer>() : nullptr)
      fade(current == ToolUse::bodyspray ? look->DefaultBodyMat : look->DefaultHairMat);
  }
}

// Any work zone sets booliscutting, whether it suits the tool or not, on purpose: scissors on the shirt
// fill the bar all the same, unseen and without a sound. Only the zone that suits the tool shows it.
void ToolTrigerSystem::on_trigger_stay(engine::Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == "Beard") {
    booliscutting = true;
    work_on_face();
  }
  if (tag == "animal") {
    booliscutting = true;
    work_on_face();
  }
  if (tag == "shirt") {
    booliscutting = true;
    if (rayCastSystem && rayCastSystem->currenttool == ToolUse::shirtspray && shaveSystem) {
      if (SceneObject* tool = hand_tool()) {
        switch_sound(*tool, true);
        if (SceneObject* child = tool->child(0)) child->set_active(true);
      }
      engine::set_active(shaveSystem->TaskFillObject, true);
      SceneObject* customer = clientSystem ? clientSystem->current_customer() : nullptr;
      if (Customer* look = customer ? customer->get_component<Customer>() : nullptr)
        fade(look->DefaultShirtMat);
    }
  }
}

// Leaving a zone pauses the work but leaves the bar shown with its fill: the next contact goes on from
// there, with whichever tool (the fill belongs to the one task bar, not to a tool).
void ToolTrigerSystem::on_trigger_exit(engine::Collider& other) {
  const std::string& tag = other.object().tag();
  const ToolUse current = rayCastSystem ? rayCastSystem->currenttool : ToolUse::None;
  if (tag == "Beard") {
    booliscutting = false;
    engine().log().info("BreadExit");
    if (current != ToolUse::None && current != ToolUse::animalface && current != ToolUse::glasses &&
        current != ToolUse::complete)
      if (SceneObject* tool = hand_tool()) set_working(*tool, false, current == ToolUse::razor);
  }
  if (tag == "shirt") {
    booliscutting = false;
    if (current == ToolUse::shirtspray)
      if (SceneObject* tool = hand_tool()) {
        switch_sound(*tool, false);
        if (SceneObject* child = tool->child(0)) child->set_active(false);
      }
  }
}

void ToolTrigerSystem::TaskPercentage() {
  if (!shaveSystem || !shaveSystem->TaskFillImage) return;
  engine::UiImage& bar = *shaveSystem->TaskFillImage;
  engine::Log& log = engine().log();
  if (bar.fill_amount() < 1) {
    log.info("percentage");
    bar.set_fill_amount(bar.fill_amount() + static_cast<float>(engine().time().delta()) * kFillPerSecond);
    percentage = static_cast<std::int32_t>(std::nearbyint(bar.fill_amount() * 100));  // halves to even
    if (shaveSystem->taskfillText) shaveSystem->taskfillText->text = std::to_string(percentage) + "%";
    return;
  }
  log.info("MissionComplete");
  if (SceneObject* player = shaveSystem->Player.get(); player && shaveSystem->PlayerStartPos) {
    player->transform().set_position(shaveSystem->PlayerStartPos->transform().position());
    player->transform().set_rotation(shaveSystem->PlayerStartPos->transform().rotation());
  }
  // Only the bar starts again: a colour the last spray contact wrote stays on the customer.
  bar.set_fill_amount(0);
  if (shaveSystem->taskfillText) shaveSystem->taskfillText->text = "0%";
  engine::set_active(shaveSystem->TaskFillObject, false);
  if (rayCastSystem) rayCastSystem->ToolThrow();
  const ToolUse current = rayCastSystem ? rayCastSystem->currenttool : ToolUse::None;
  // The flag goes off with the sound and the effect, or the tool would work in the air when picked again.
  if (SceneObject* tool = hand_tool()) set_working(*tool, false, current == ToolUse::razor);
  booliscutting = false;
  shaveSystem->events().raise(GameEvent::TaskDone);
  if (current == ToolUse::scissor || current == ToolUse::cutter) {
    SceneObject* customer = clientSystem ? clientSystem->current_customer() : nullptr;
    Customer* look = customer ? customer->get_component<Customer>() : nullptr;
    if (!look) return;
    if (look->hair.empty()) {
      log.error(engine::field_label(*look, &look->hair) + " of '" + engine::printable(customer->name()) +
                "': no hairstyle to give");
      return;
    }
    engine::set_active(look->DefaultHair, false);
    const int pick = engine().random().range(0, static_cast<int>(look->hair.size()));
    engine::set_active(engine::checked_ref(*look, &Customer::hair, pick, log), true);
  }
}
