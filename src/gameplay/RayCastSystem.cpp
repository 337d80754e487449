/*
 * Casts rays from the camera and turns what they meet into an outline, a control and a held
 * object. on_update() aims while the hand is empty; PickCall() casts its own ray and fills
 * ToolSave, which stops the aiming until ToolThrow() here or put_on() in ShaveSystem empties it.
 * Two values outlive the held object: currenttool, which tells Use what to do, and the "Tool" key,
 * which indexes the hand copies in PlayerTool. A tool pick must write both before Use can work
 * with it; picking a mask or glasses from the stand writes currenttool alone.
 */
#include "gameplay/RayCastSystem.h"

#include <array>
#include <string_view>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"  // for the described partner reference only
#include "gameplay/ShaveSystem.h"
#include "gameplay/SoundSystem.h"
#include "gameplay/ToolID.h"
#include "gameplay/ToolTrigerSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/object/Checked.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

using engine::SceneObject;

void RayCastSystem::describe(engine::ClassBuilder<RayCastSystem>& c) {
  c.state("shaveSystem", &RayCastSystem::shaveSystem)
      .state("clientSystem", &RayCastSystem::clientSystem)
      .state("soundSystem", &RayCastSystem::soundSystem)
      .state("missionManager", &RayCastSystem::missionManager)
      .field("fpsCamera", &RayCastSystem::fpsCamera)
      .field("raycastDistance", &RayCastSystem::raycastDistance)
      .state("outlines", &RayCastSystem::outlines)
      .state("current", &RayCastSystem::current)
      .field("pickRange", &RayCastSystem::pickRange)
      .state("ToolSave", &RayCastSystem::ToolSave)
      .field("punchparticle", &RayCastSystem::punchparticle)
      .state("currenttool", &RayCastSystem::currenttool)
      .operation("PickCall", &RayCastSystem::PickCall)
      .operation("ToolThrow", &RayCastSystem::ToolThrow)
      .operation("punch", &RayCastSystem::punch)
      .operation("posset", &RayCastSystem::posset);
}

namespace {

bool is_spray(ToolUse t) {
  return t == ToolUse::bodyspray || t == ToolUse::hairspray || t == ToolUse::shirtspray;
}

}  // namespace

void RayCastSystem::on_enable() {
  engine().find_partners(shaveSystem, clientSystem, missionManager, soundSystem);
}

// Aiming pauses while the Player object is inactive, so the controls and the outline then stay as
// the last hit left them.
void RayCastSystem::on_update() {
  if (shaveSystem && shaveSystem->Player && shaveSystem->Player->active_in_hierarchy()) Raycasthit();
}

// Writes hit when the ray met something; on false it is left as the caller made it, so the result
// must be tested before hit.object() is used.
bool RayCastSystem::cast(float length, engine::RaycastHit& hit) const {
  const engine::Camera* camera = fpsCamera.get();
  if (!camera) return false;
  const engine::Transform& t = camera->transform();
  const auto found = engine().physics().raycast(t.position(), t.forward(), length);
  if (!found) return false;
  hit = *found;
  return true;
}

SceneObject* RayCastSystem::current_customer() {
  return clientSystem ? clientSystem->current_customer() : nullptr;
}

void RayCastSystem::highlight(SceneObject& hit) {
  if (hit.layer() != kHighlightLayer) {
    // Looking away only dims the outline: looking back lights the same one.
    if (current) current->set_enabled(false);
    return;
  }
  // An object outlined before keeps its Outline component, so a second look lights that one
  // instead of adding another.
  if (auto* existing = hit.get_component<engine::Outline>()) {
    // Off comes before on: when the existing outline is also the current one, the reverse order
    // would leave it dark.
    if (current) current->set_enabled(false);
    current.reset();
    existing->set_enabled(true);
    current = existing;
    return;
  }
  if (current) current->set_enabled(false);
  current.reset();
  engine::Outline& outline = hit.add_component<engine::Outline>();
  outlines = &outline;
  auto* renderer = hit.get_component<engine::Renderer>();
  // The object's own renderer decides the kind: a skinned one gathers skinned renderers, a rigid
  // one the unskinned ones. An object without a renderer still gets an Outline, with nothing added
  // to it here.
  if (renderer && renderer->skinned) {
    for (engine::Renderer* r : hit.get_components_in_children<engine::Renderer>())
      if (r->skinned) outline.add_renderer(*r);
    engine().log().info("SkinMeshRendr");
  } else if (renderer) {
    if (hit.name() != "ShaveGlasses")
      for (engine::Renderer* r : hit.get_components_in_children<engine::Renderer>())
        if (!r->skinned) outline.add_renderer(*r);
    engine().log().info("MeshRendr");
  }
  current = outlines;
}

void RayCastSystem::Raycasthit() {
  if (ToolSave) return;  // nothing is aimed at while something is held
  engine::RaycastHit hit;
  // Looking at nothing (the sky past a stand item) leaves the controls, the outline and currenttool as
  // the last hit left them, so Pick stays offered; the pick ray then finds nothing and does nothing.
  if (!cast(raycastDistance, hit)) return;
  SceneObject& target = hit.object();
  highlight(target);
  if (!shaveSystem) return;
  const std::string& tag = target.tag();
  ControlPanel& controls = shaveSystem->controls();
  if (tag == "Pick") {
    controls.show(ControlPanel::Moment::AimAtItem);
    // Raised on each frame the aim rests on the item, not once per look, so a listener has to bear
    // repeats.
    shaveSystem->events().raise(GameEvent::AimedAtItem);
  } else if (tag == "animal") {
    controls.show(ControlPanel::Moment::AimAtItem);
  } else if (tag == "complete") {
    controls.show(ControlPanel::Moment::AimAtFinish);
    // Use finishes through currenttool, so looking at the finish object sets it with nothing in the
    // hand; it stays `complete` until the next pick overwrites it (nothing ever resets currenttool).
    currenttool = ToolUse::complete;
  } else {
    controls.show(ControlPanel::Moment::AimAtOther);
  }
  // Goes by name, apart from the tag, and runs on each hit so that looking from the stand to
  // something else passes false.
  controls.show_stand_controls(target.name() == "stand");
}

void RayCastSystem::PickCall() {
  if (!ToolSave) TryPickObject();
}

// Swaps the stand item for its hand copy. The toolid goes into the "Tool" key first, because
// pick_spray(), ToolThrow() and Use look things up by that key: a toolid of 4 shows PlayerTool[4]
// and later works at PlayerToolPos[4]. An item without a ToolID changes neither the key nor
// currenttool.
void RayCastSystem::pick_tool(SceneObject& item, ToolUse tool) {
  ToolID* id = item.get_component<ToolID>();
  if (!id) {
    engine().log().error("RayCastSystem: stand item '" + engine::printable(item.name()) + "' has no ToolID");
    return;
  }
  engine().prefs().set_int(PrefKeys::Tool, id->toolid);
  currenttool = tool;
  item.set_active(false);
  if (is_spray(tool)) {
    pick_spray(item, tool);
    return;
  }
  engine::set_active(engine::checked_ref(*shaveSystem, &ShaveSystem::PlayerTool, id->toolid, engine().log()),
                     true);
}

// Shows the hand can in the picked can's colour and fills originalColor and targetColor of its
// ToolTrigerSystem. The hand copy is shown even when a material, that component or the customer is
// missing; the colours that need the missing part are left alone.
void RayCastSystem::pick_spray(SceneObject& can, ToolUse tool) {
  engine::Log& log = engine().log();
  SceneObject* hand = engine::checked_ref(*shaveSystem, &ShaveSystem::PlayerTool,
                                          engine().prefs().get_int(PrefKeys::Tool), log);
  if (!hand) return;
  // The hand can shows the colour of the can that was picked.
  auto* hand_renderer = hand->get_component<engine::Renderer>();
  auto* can_renderer = can.get_component<engine::Renderer>();
  engine::Material* hand_material = nullptr;
  if (hand_renderer && !hand_renderer->own_materials().empty())
    hand_material = hand_renderer->own_materials()[0].get();
  const engine::Material* can_material = can_renderer ? can_renderer->material_for_drawing(0) : nullptr;
  if (hand_material && can_material)
    hand_material->set_colour(can_material->colour());
  else
    log.error("RayCastSystem: spray '" + engine::printable(can.name()) +
              "' or its hand copy has no material");
  hand->set_active(true);

  auto* work = hand->get_component<ToolTrigerSystem>();
  SceneObject* customer = current_customer();
  Customer* look = customer ? customer->get_component<Customer>() : nullptr;
  if (!work || !look) {
    log.error("RayCastSystem: the spray needs a ToolTrigerSystem on its hand copy and a current Customer");
    return;
  }
  // pick_tool() lets three sprays through, so the last branch stands for shirtspray.
  const engine::Ref<engine::Material>& target = tool == ToolUse::bodyspray   ? look->DefaultBodyMat
                                                : tool == ToolUse::hairspray ? look->DefaultHairMat
                                                                             : look->DefaultShirtMat;
  if (target) work->originalColor = target->colour();
  // Read after the hand material was recoloured above, so the target is the picked can's colour;
  // read earlier, it would be the colour the hand can had before this pick.
  if (hand_material) work->targetColor = hand_material->colour();
}

// Casts afresh over pickRange instead of taking the outlined object. With both lengths at 2 the
// two rays reach equally far; a shorter pickRange would outline items that cannot be picked from
// there.
void RayCastSystem::TryPickObject() {
  engine::RaycastHit hit;
  if (!cast(pickRange, hit) || !shaveSystem) return;
  SceneObject& target = hit.object();
  engine::Log& log = engine().log();

  if (target.tag() == "Pick") {
    // Held from here on, whatever the table lookup below finds, so that Throw can bring the item
    // back.
    ToolSave = &target;
    shaveSystem->controls().show(ControlPanel::Moment::HoldingStandItem);

    // Names must match the table exactly: "cutter8" gives cutter, while an unlisted name leaves
    // None.
    ToolUse tool = ToolUse::None;
    for (const PickEntry& e : kPickTable)
      if (e.name == target.name()) tool = e.tool;
    // Masks and glasses have hand copies in arrays of their own, indexed by animalfaceid and
    // glassesid, so the "Tool" key keeps naming the last tool.
    if (tool == ToolUse::animalface || tool == ToolUse::glasses) {
      if (ToolID* id = target.get_component<ToolID>()) {
        currenttool = tool;
        target.set_active(false);
        if (tool == ToolUse::animalface)
          engine::set_active(
              engine::checked_ref(*shaveSystem, &ShaveSystem::HandAnimalFace, id->animalfaceid, log), true);
        else
          engine::set_active(engine::checked_ref(*shaveSystem, &ShaveSystem::HandGlasses, id->glassesid, log),
                             true);
      } else {
        log.error("RayCastSystem: stand item '" + engine::printable(target.name()) + "' has no ToolID");
      }
    } else if (tool != ToolUse::None) {
      pick_tool(target, tool);
    }  // any other name is held all the same and stays visible
    shaveSystem->events().raise(GameEvent::ToolPicked);
  }

  if (target.tag() == "animal") {
    ToolID* id = target.get_component<ToolID>();
    if (!id) {
      log.error("RayCastSystem: worn mask '" + engine::printable(target.name()) + "' has no ToolID");
      return;
    }
    // The ToolID was checked first, so a mask without one stays on the customer and the hand stays
    // empty.
    target.set_active(false);
    engine::set_active(engine::checked_ref(*shaveSystem, &ShaveSystem::HandAnimalFace, id->animalfaceid, log),
                       true);
    shaveSystem->controls().show(ControlPanel::Moment::HoldingWornMask);
    ToolSave = &target;
    // Tells ToolThrow() that this mask came off the customer and not off the stand; put_on()
    // clears it when the mask is worn again.
    id->animalgrab = true;
  }
}

// Empties the hand, with animalgrab deciding what becomes of the object: set, it stays hidden;
// clear, it reappears where it was picked. With nothing held, the hand copies are still switched
// off and the controls still change.
void RayCastSystem::ToolThrow() {
  if (!shaveSystem) return;
  SceneObject* held = ToolSave.get();
  ToolID* id = held ? held->get_component<ToolID>() : nullptr;
  if (held && id && id->animalgrab) {
    // A mask taken off the customer stays off: it is gone.
    if (auto* outline = held->get_component<engine::Outline>()) outline->set_enabled(false);
    id->animalgrab = false;
  } else {
    if (held) {
      held->set_active(true);
      if (auto* outline = held->get_component<engine::Outline>()) outline->set_enabled(false);
    }
    // The "Tool" key still names the last tool picked, also while a mask or glasses is held: its hand copy
    // is switched off again, which is harmless, as it is already off then.
    engine::set_active(engine::checked_ref(*shaveSystem, &ShaveSystem::PlayerTool,
                                           engine().prefs().get_int(PrefKeys::Tool), engine().log()),
                       false);
  }
  // currenttool keeps its value on purpose: after a mask taken off the customer is thrown, Use still acts
  // on the pick before it.
  ToolSave.reset();
  shaveSystem->controls().show(ControlPanel::Moment::HandEmptied);
  // Switching off both whole arrays saves finding out which entry was in the hand.
  for (const auto& m : shaveSystem->HandAnimalFace) engine::set_active(m, false);
  for (const auto& g : shaveSystem->HandGlasses) engine::set_active(g, false);
}

// The ray decides whether the punch lands, but the reaction goes to the current customer, not to
// the object hit. A miss or another tag ends it before the hand's animation.
void RayCastSystem::punch() {
  engine::RaycastHit hit;
  if (!cast(raycastDistance, hit) || hit.object().tag() != "Player") return;
  if (shaveSystem && shaveSystem->Playerhand) shaveSystem->Playerhand->play("rightpunch");
  SceneObject* customer = current_customer();
  if (customer) {
    if (auto* anim = customer->get_component<engine::AnimationController>()) anim->play("punch");
    if (soundSystem) {
      if (customer->name() == "male")
        soundSystem->PlayOneTime(8);
      else if (customer->name() == "female")
        soundSystem->PlayOneTime(7);
    }
  }
  // Outside the customer test, so a punch that lands shows the effect even with no current
  // customer.
  engine::set_active(punchparticle, true);
}

void RayCastSystem::posset() {
  SceneObject* customer = current_customer();
  if (customer && clientSystem && clientSystem->ChairPos) {
    customer->transform().set_position(clientSystem->ChairPos->transform().position());
    customer->transform().set_rotation(clientSystem->ChairPos->transform().rotation());
  }
  // Runs even when nobody was moved, so pending invokes end here in either case.
  cancel_invokes();
}
