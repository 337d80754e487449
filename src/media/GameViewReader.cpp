/*
 * Gathers pointers and values from the customer, aim, shave and mission systems into one GameView.
 * A system that is absent leaves its fields at their defaults, so readers have to test them. The
 * pointers refer to the game's own objects and are not owned by the view.
 */
#include "media/GameViewReader.h"

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/RayCastSystem.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/ToolTrigerSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"

namespace app::media {

namespace {

// Sets customer and look together or not at all, so a reader who finds a customer may use its
// look.
void read_customer(const engine::Engine& engine, GameView& view) {
  const ClientSystem* clients = engine.find_single<ClientSystem>();
  if (!clients || clients->ClientSpawnRandom < 0 ||
      static_cast<std::size_t>(clients->ClientSpawnRandom) >= clients->Client.size())
    return;
  const engine::SceneObject* customer =
      clients->Client[static_cast<std::size_t>(clients->ClientSpawnRandom)].get();
  const Customer* look = customer ? customer->get_component<Customer>() : nullptr;
  if (!look) return;
  view.customer = customer;
  view.look = look;
}

// The last active item wins: glasses over an animal face, and either over a tool.
void read_hand(const ShaveSystem& shave, GameView& view) {
  for (const auto* list : {&shave.PlayerTool, &shave.HandAnimalFace, &shave.HandGlasses})
    for (const auto& item : *list)
      if (item && item->active_in_hierarchy()) view.held = item.get();
  if (view.held && shave.Playerhand) view.hand = &shave.Playerhand->object();
  // An item without a hand is dropped, so held and hand are both set or both null.
  if (!view.hand) view.held = nullptr;
}

// The held tool works while its trigger cuts and its effect (the razor's second child, any other tool's
// first) is on. Every trigger sits on one of the hand's tools, so those are the ones asked.
bool at_work(const ShaveSystem& shave, ToolUse tool) {
  bool working = false;
  for (const auto& held : shave.PlayerTool) {
    const auto* trigger = held ? held->get_component<ToolTrigerSystem>() : nullptr;
    // A trigger that is switched off does not count, even if its cutting flag is still set.
    if (!trigger || !trigger->is_active_and_enabled() || !trigger->booliscutting) continue;
    const engine::SceneObject* effect = held->child(tool == ToolUse::razor ? 1 : 0);
    working = working || (effect && effect->active_self());
  }
  return working;
}

}  // namespace

GameView read_game_view(const engine::Engine& engine) {
  GameView view;
  read_customer(engine, view);
  const RayCastSystem* aim = engine.find_single<RayCastSystem>();
  if (aim) {
    view.tool = aim->currenttool;
    view.aim_camera = aim->fpsCamera.get();
    view.aim_reach = aim->raycastDistance;
  }
  if (const ShaveSystem* shave = engine.find_single<ShaveSystem>()) {
    view.task_fill = shave->TaskFillImage.get();
    read_hand(*shave, view);
    // The tool in use is known only from the aim system, so without one nothing counts as at work.
    view.at_work = aim && at_work(*shave, view.tool);
    // The name is offered only while the frame is visible. It points into the picture object, so a
    // reader who needs it later must copy it.
    if (shave->pictureimage && shave->Frame && shave->Frame->active_in_hierarchy())
      view.finish_picture = &shave->pictureimage->picture.name;
  }
  if (const MissionManager* missions = engine.find_single<MissionManager>())
    view.complete_panel = missions->CompletePanel.get();
  return view;
}

}  // namespace app::media
