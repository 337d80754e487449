#pragma once
// Animation states shown as motion, made up procedurally at draw time: each
// live AnimationController's current state (walking, sitting, the completion
// cheer, clapping, punching, a chair going up or down, a tool at work) and its
// true bool parameters (hand poses, tools switched on) move the drawn object
// and its limbs, found by name ("LeftLeg", "RightHand", "Blade"). Only the
// drawing moves: engine transforms are never written.
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class AnimationController;
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

/// A pose added to an object's own transform, in its parent's units, before its scale.
struct PoseOffset {
  /// Moves, then turns, the object in its parent's space.
  engine::Vec3 translation{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
};

class AnimationPoser {
 public:
  /// The kinds of motion shown.
  enum class Motion { Idle, Walk, Sit, Cheer, Sad, Clap, Punch, Raise, Lower, Work };

  /// What a state or bool parameter name shows as.
  static Motion motion_for(std::string_view name);
  /// Works out this frame's offsets; `now` is the front end's clock (seconds).
  void update(engine::Engine& engine, double now);
  /// The offset of an object this frame, or nullptr when it is not moved.
  const PoseOffset* offset(const engine::SceneObject& object) const;

 private:
  struct Tracked {
    engine::Ref<engine::AnimationController> controller;
    std::string state;
    double since = 0;
    Motion previous = Motion::Idle;  // of the state before this one
  };
  void pose(const engine::SceneObject& root, Motion motion, double t, double in_state, float weight,
            Motion previous);
  void add(const engine::SceneObject& object, const engine::Vec3& translation, const engine::Quat& rotation);

  std::unordered_map<const engine::AnimationController*, Tracked> tracked_;
  std::unordered_map<const engine::SceneObject*, PoseOffset> offsets_;
};

}  // namespace app::media
