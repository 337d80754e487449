#pragma once
// Animation states shown as motion, made up procedurally at draw time: each
// live AnimationController's current state (walking, sitting, the completion
// cheer, clapping, punching, a chair going up or down, a tool at work) and its
// true bool parameters (hand poses, tools switched on) move the drawn object
// and its limbs, found by name ("LeftLeg", "RightHand", "Blade"). Only the
// drawing moves: engine transforms are never written.
//
// Which motion a state or parameter shows is the controller's scene data
// (`motions`). A name the data leaves out is placed by the old name rule
// (motion_for), with a warning in the log the first time, so that the fault
// is seen and a renamed state is not silently given another motion.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/NameMap.h"
#include "platform/animation/AnimationMotion.h"
#include "platform/base/Math.h"
#include "platform/object/Ref.h"

namespace engine {
class AnimationController;
class Component;
class Engine;
class Log;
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
  using Motion = engine::AnimationMotion;

  /// The name rule, for a state or parameter that the animation data gives no motion.
  static Motion motion_for(std::string_view name);
  /// The motion of a state or parameter: the controller's data, else the name rule (warned once).
  Motion motion_of(const engine::AnimationController& controller, const std::string& name, engine::Log& log);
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
  /// What the poses read from a name: which side, and what kind of limb or piece of a tool.
  struct Limb {
    float side = 0;  // -1 left, +1 right, 0 neither
    bool leg = false, arm = false, calf = false, blade = false, finger = false;
  };
  const Limb& limb(const std::string& name);
  /// Calls `f` with each live descendant of `root`, what its name says and its place among its siblings.
  template <class F>
  void each_descendant(const engine::SceneObject& root, const F& f);

  // Lists rather than maps, kept with their room: a few controllers and some tens of posed objects a frame.
  // Tracked controllers are stale when a controller goes away (its reference no longer leads to it).
  std::vector<Tracked> tracked_, seen_;
  std::vector<std::pair<const engine::SceneObject*, PoseOffset>> offsets_;
  std::vector<engine::Component*> found_;  // the controllers of this frame, room kept
  /// By object name; never stale, a name's words do not change.
  NameMap<Limb> limbs_;
  /// "path|name" of every name the rule has placed, so that each is warned about once.
  std::set<std::string> guessed_;
};

}  // namespace app::media
