#pragma once
// Base of everything attached to a scene object: engine components (colliders,
// audio sources, UI elements...) and the game's behaviours alike.
//
// Lifecycle, in this order (the engine calls these; see Engine.h for the frame):
//   on_create      once, when the object is first active in a loaded scene
//                  (every field and reference of the scene is already filled)
//   on_enable      right after creation when active and enabled, and each time
//                  it becomes active and enabled again
//   on_first_frame once, before the first on_update
//   on_update, on_late_update   every frame while active and enabled
//   on_disable     when it stops being active and enabled, and before on_destroy
//   on_destroy     once, when destroyed
// Contacts and events while active and enabled: on_trigger_stay / on_trigger_exit
// (each physics step), on_particle_hit, on_tap, on_app_pause.
#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/ClassDescription.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Collider;
class Routine;
class World;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  /// The whole engine: what the game's behaviours ask for (they include engine/Engine.h).
  Engine& engine() const;
  /// What the engine's own components ask for, without depending on the engine (object/World.h).
  World& world() const;
  const ClassDescription& description() const { return *description_; }

  /// The component's own switch.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool is_active_and_enabled() const { return live_; }
  bool is_destroyed() const { return destroyed_; }

  // Lifecycle hooks; public so that the engine's hook detection can see overrides.
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_first_frame() {}
  virtual void on_update() {}
  virtual void on_late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  /// A particle of `other`'s particle system hit this object (or this particle system hit `other`).
  virtual void on_particle_hit(SceneObject& /*other*/) {}
  virtual void on_tap() {}
  virtual void on_app_pause(bool /*paused*/) {}

  // Services for game code.
  /// Runs the operation `name` of this component after `seconds` of game time.
  void invoke(const std::string& name, double seconds);
  /// Cancels every pending delayed call of this component.
  void cancel_invokes();
  /// Starts a timed routine owned by this component; its first step runs at once.
  void start_routine(Routine routine);
  /// Stops every routine of this component.
  void stop_routines();

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Scheduler;

  SceneObject* object_ = nullptr;
  const ClassDescription* description_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;       // on_enable delivered and not yet on_disable
  bool started_ = false;    // on_first_frame delivered
  bool destroyed_ = false;  // destruction requested or done
  int update_slot_ = -1;    // index in the engine's per-hook lists
  int late_update_slot_ = -1;
  int first_frame_slot_ = -1;  // index in the engine's list of first-frame calls to make
  int running_routines_ = 0;   // the scheduler's routines of this component
};

}  // namespace engine
