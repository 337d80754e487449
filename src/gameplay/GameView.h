#pragma once
// What the drawing may know of the game in a frame, read-only: the customer in
// the chair, the tool in the hand and whether it works, the bars and panels the
// pictures follow. The front end fills it from the game's own objects each
// frame; nothing the game does depends on it.
#include <string>

#include "gameplay/ToolUse.h"

namespace engine {
class Camera;
class SceneObject;
class UiImage;
}  // namespace engine

class Customer;

struct GameView {
  /// The customer the shop is serving and its look (both or neither), nullptr when the scene has none.
  const engine::SceneObject* customer = nullptr;
  const Customer* look = nullptr;
  /// The tool the player's hand last picked.
  ToolUse tool = ToolUse::None;
  /// The held hand tool works on the customer this frame (its effect is on).
  bool at_work = false;
  /// The task bar's fill image, when the scene has one.
  const engine::UiImage* task_fill = nullptr;
  /// The player's hand and the item it holds (the last live one of the held tools, masks and glasses).
  const engine::SceneObject* hand = nullptr;
  const engine::SceneObject* held = nullptr;
  /// The finish frame's target picture name while the frame is up, else nullptr.
  const std::string* finish_picture = nullptr;
  /// The panel that opens when a customer is done.
  const engine::SceneObject* complete_panel = nullptr;
  /// The camera the player aims through and how far the aim reaches.
  const engine::Camera* aim_camera = nullptr;
  float aim_reach = 0;
};
