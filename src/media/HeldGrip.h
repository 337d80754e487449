#pragma once
// Where the player's hand is drawn while it holds something: the game keeps
// the hand and each held tool, mask and glasses as separate objects in front
// of the camera, so without this the hand would hang below a tool that floats
// on its own. While one of ShaveSystem's held items is active, the hand is
// drawn at that item's grip (behind a long tool's handle, beside a can's
// body), in the item's own orientation; the engine's transforms stay as the
// game sets them.
#include "platform/base/Math.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

class HeldGrip {
 public:
  /// Finds this frame's hand and held item; call once per frame before `hand_world`.
  void update(const engine::Engine& engine);
  /// The hand object whose drawing is moved this frame, or nullptr when nothing is held.
  const engine::SceneObject* hand() const { return hand_; }
  /// Where the hand is drawn (its world matrix before its own scale).
  const engine::Mat4& hand_world() const { return hand_world_; }
  /// The grip of an item in its own space: where the hand's origin goes (worked out from the item's drawn
  /// shape each time: one item of a few thousand vertices a frame).
  static engine::Mat4 grip_of(const engine::SceneObject& item);

 private:
  const engine::SceneObject* hand_ = nullptr;
  engine::Mat4 hand_world_{1.0f};
};

}  // namespace app::media
