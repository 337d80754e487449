#pragma once
// What the engine's own components and the objects of a live scene ask of the engine they run in: its
// systems (log, game time, input, UI, physics, delayed calls, clip lengths, the app services), the scene's
// objects, and the lifecycle calls objects make. The engine implements it; a component below the engine
// reaches it through Component::world(), so that it compiles against the few systems it uses and never
// against the engine itself. The game's behaviours use Component::engine(), the whole engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/ClassDescription.h"

namespace engine {

class AudioClipLengths;
class Component;
class Cursor;
class Engine;
class GameTime;
class Input;
class Log;
class Physics;
class Scheduler;
class SceneObject;
class Services;
class UiSystem;
struct StagedScene;

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The engine this is: what a behaviour's engine() gives.
  Engine& engine() const { return engine_; }

  /// The debug log.
  virtual Log& log() = 0;
  virtual const Log& log() const = 0;
  /// Game time: this frame's step, scaled and unscaled, and the frame count.
  virtual GameTime& time() = 0;
  virtual const GameTime& time() const = 0;
  /// The pointer's lock mode and visibility.
  virtual Cursor& cursor() = 0;
  /// Keys, pointers and fingers as this frame sees them.
  virtual Input& input() = 0;
  /// The UI took the last press (so a drag that follows is no drag on the empty screen).
  virtual bool press_on_ui() const = 0;
  /// The canvas: layout, drawing order, presses on controls.
  virtual UiSystem& ui() = 0;
  /// Colliders, rays and triggers.
  virtual Physics& physics() = 0;
  /// Delayed calls and routines of components.
  virtual Scheduler& scheduler() = 0;
  /// Clip lengths the front end knows, so that one-shot sounds stop by themselves.
  virtual AudioClipLengths& clip_lengths() = 0;
  /// The app services: the store, the settings, analytics, the ad network...
  virtual Services& services() = 0;

  /// Root objects of every loaded scene, in scene order.
  virtual const std::vector<SceneObject*>& roots() const = 0;
  /// The single live instance of a component class among active objects, or nullptr. The answer is kept until
  /// anything it depends on changes: an object made, switched on or off, moved under another, destroyed, or a
  /// component added or destroyed.
  virtual Component* find_single(const ClassDescription& description) const = 0;
  /// find_single by the class itself.
  template <class T>
  T* find_single() const {
    static const ClassDescription& description = *ClassRegistry::instance().of<T>();  // asked once per class
    return static_cast<T*>(find_single(description));
  }
  /// Keeps the single live instance of each reference's class in it (empty when there is none): how a
  /// behaviour finds its partners when it is enabled, `engine().find_partners(shaveSystem, clientSystem)`.
  template <class... T>
  void find_partners(Ref<T>&... partners) const {
    ((partners = find_single<T>()), ...);
  }

  /// A press that went past the UI into the scene and met a collider.
  struct SceneTap {
    std::uint64_t number = 0;  // counts such presses, so that a reader sees each once
    Ref<SceneObject> object;   // what it met
    float distance = 0;        // from the camera
    bool heard = false;        // something on that object takes taps
  };
  /// The last press into the scene that met a collider, so that the UI can answer one that nothing heard.
  virtual const SceneTap& last_scene_tap() const = 0;

  /// Makes a staged scene live as the current scene, replacing every object that does not survive loads.
  virtual void adopt(std::unique_ptr<StagedScene> scene) = 0;

  // Lifecycle plumbing, called by SceneObject and Component.
  /// The activation of `root` and everything under it may have changed.
  virtual void refresh_activation(SceneObject& root) = 0;
  /// `object` went under another parent.
  virtual void object_reparented(SceneObject& object) = 0;
  /// `c` was added to a live object.
  virtual void component_added(Component& c) = 0;
  /// `c`'s own switch changes.
  virtual void set_component_enabled(Component& c, bool enabled) = 0;

 protected:
  explicit World(Engine& engine) : engine_(engine) {}
  ~World() = default;

 private:
  Engine& engine_;
};

}  // namespace engine
