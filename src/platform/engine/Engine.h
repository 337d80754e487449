#pragma once
// The engine: scene objects and their components, the frame loop, game time,
// delayed calls and routines, physics, input, UI, scenes, the preference store,
// the debug log and the app services. It knows no game class. It is the top of
// the engine's folders: it is the World its own components ask (object/World.h),
// holds its systems by pointer so that this header names them without including
// them (a file includes the systems it uses), and owns the app services in one
// Services, made after the log and gone before it.
//
// Frame order of step(), and why each step sits where it does:
//   0. ad network     its time goes on; while a full-screen ad covers the app, the
//                     app is paused (as on a phone, whose ad is an activity of its
//                     own) and the frame stops after the main-thread queue: no
//                     update, routine or scene switch runs and game time stands
//                     still, while the services' notifications still arrive. In
//                     the background (set_paused) the frame stops here: nothing
//                     of the game runs, game time stands still and notifications
//                     wait for the app's return
//   1. input          pointer presses go to UI controls first, else tap the 3D
//                     object under the pointer, and so do those of further
//                     fingers, each its own; keys press the buttons they are
//                     shortcuts for, and stay readable all frame
//   2. main-thread queue  results of background work (HTTP, services) arrive
//                     before game code looks at the world
//   3. first-frame calls  so that on_first_frame runs before the first update,
//                     also for components enabled during the previous frame
//   4. physics steps  fixed steps of scaled game time with their trigger stay /
//                     exit and particle-hit calls, so updates see this frame's contacts
//   5. per-frame updates
//   6. due routines, then delayed calls  after the updates, like their waits
//   7. after-update pass  sees everything the frame changed (cameras, followers)
//   8. pending scene switch  at the end, so no behaviour of the old scene runs
//                     half a frame in the new one
//   9. deferred destruction  after everything that could still name the objects
//  10. preference store commit  once per frame, only when a value changed
// Drawing follows step(), in the front end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Services.h"
#include "platform/time/GameTime.h"

namespace engine {

class AudioClipLengths;
class Camera;
class Cursor;
class Input;
class Material;
class Physics;
class Scheduler;
class SceneManager;
class UiSystem;

struct EngineSetup {
  /// Where the preference store and the log file live; empty keeps everything in memory.
  std::filesystem::path data_dir;
  std::uint64_t seed = 0;
  /// Reproducible runs: background work (scene reads, HTTP) is awaited at fixed points of the frame.
  bool deterministic = true;
  bool log_to_terminal = false;
  /// The log also goes to log.txt in the data directory (a page keeps its log in the browser's console).
  bool log_to_file = true;
  /// The least level the terminal shows; the log file and the in-memory record keep every line.
  LogLevel terminal_level = LogLevel::Info;
  /// Running inside the authoring tools (a developer's run, --dev), not as on a player's device:
  /// the ad controller then leaves the debug log on.
  bool authoring_tools = false;
  /// Wall clock; a SystemClock when empty.
  std::unique_ptr<Clock> clock;
  /// What the app runs as, for its reports and its requests: "desktop", "web" or "headless".
  std::string platform = "headless";
};

class Engine final : public World {
 public:
  explicit Engine(EngineSetup setup = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  Log& log() override { return log_; }
  const Log& log() const override { return log_; }
  /// The app services, in their stated order; the front ends find the concrete ad network there.
  Services& services() override { return services_; }
  const Services& services() const { return services_; }
  PreferenceStore& prefs() { return services_.prefs(); }
  Random& random() { return services_.random(); }
  /// Deployment settings (web addresses, service keys); empty until the front end reads them.
  Settings& settings() { return services_.settings(); }
  const Clock& clock() const { return services_.clock(); }
  AppServices& app() { return services_.app(); }
  /// The remote-configuration client (over HTTP, cached in the data directory).
  RemoteConfigClient& remote_config() { return services_.remote_config(); }
  Cursor& cursor() override { return *cursor_; }
  Input& input() override { return *input_; }
  UiSystem& ui() override { return *ui_; }
  Physics& physics() override { return *physics_; }
  SceneManager& scenes() { return *scenes_; }
  GameTime& time() override { return time_; }
  const GameTime& time() const override { return time_; }
  Scheduler& scheduler() override { return *scheduler_; }
  MainThreadQueue& main_thread() { return services_.main_thread(); }
  /// The analytics client; its events wait in the outbox `outbox/analytics.jsonl` of the data directory.
  AnalyticsClient& analytics() { return services_.analytics(); }
  /// The attribution service; its records wait in `outbox/attribution.jsonl`.
  AttributionService& attribution() { return services_.attribution(); }
  /// The ad-mediation service the game's ad controller talks to.
  AdMediationService& ads() { return services_.ads(); }
  /// A full-screen ad covers the app: the app is paused and no frame of the game runs.
  bool covered_by_ad() const { return covered_by_ad_; }
  /// Clip lengths the front end knows, so that one-shot sounds stop by themselves.
  AudioClipLengths& clip_lengths() override { return *clip_lengths_; }
  bool deterministic() const { return deterministic_; }
  /// See EngineSetup::authoring_tools.
  bool authoring_tools() const { return authoring_tools_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  // Objects.
  /// A new, active object in the current scene, at the root or under `parent`.
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  /// Destroys the object and its children at the end of the frame.
  void destroy(SceneObject& object);
  /// Keeps the object (and its root) alive across scene loads.
  void keep_across_loads(SceneObject& object);
  const std::vector<SceneObject*>& roots() const override;
  /// The first object of that name, active ones first, inactive ones after; nullptr if none.
  SceneObject* find_object(std::string_view name) const;
  /// The object at a path of names from the root ("/Canvas/PickButton"), or nullptr.
  SceneObject* find_path(std::string_view path) const;

  using World::find_single;
  Component* find_single(const ClassDescription& description) const override;
  /// Every component of the class (or a subclass) on objects of loaded scenes, active or not.
  std::vector<Component*> find_all(const ClassDescription& description) const;
  /// The same into `out`, in the room it has: for what asks every frame.
  void find_all(const ClassDescription& description, std::vector<Component*>& out) const;

  void adopt(std::unique_ptr<StagedScene> scene) override;

  // The frame.
  /// Runs one frame of `seconds` (unscaled) in the order written at the top of this file.
  void step(double seconds);
  /// App sent to the background (true) or brought back: calls on_app_pause (under a full-screen ad,
  /// which paused the app already, not until the ad closes) and commits the store. In the background
  /// frames run nothing of the game and game time stands still.
  void set_paused(bool paused);
  bool in_background() const { return background_; }
  /// Commits the store and asks the front end to stop.
  void quit();

  /// The camera that taps and the front end look through: the first live camera marked main.
  Camera* main_camera() const;
  /// Sends a tap at a screen point: UI first, else the nearest collider under the pointer.
  void tap(const Vec2& screen_point);
  bool press_on_ui() const override { return press_on_ui_; }

  const SceneTap& last_scene_tap() const override { return last_scene_tap_; }

  void refresh_activation(SceneObject& root) override;
  void object_reparented(SceneObject& object) override;
  void component_added(Component& c) override;
  void set_component_enabled(Component& c, bool enabled) override;

 private:
  /// Creates (once) and enables a component of an active object.
  void wake(Component& c);
  void deliver_enable(Component& c);
  void deliver_disable(Component& c);
  void run_first_frames();
  void run_updates(std::vector<Component*>& list, void (Component::*hook)());
  void destroy_now(SceneObject& object);
  /// A press by pointer `key` at a screen point: to the UI, else a tap on the nearest collider under it;
  /// true when the UI took it.
  bool press(const Vec2& screen_point, int key);
  void flush_destroyed();
  void add_root(SceneObject& o);
  void remove_root(SceneObject& o);
  /// Closes the gaps that objects taken off leave in `objects_` (in `roots_` when `roots` is set).
  void close_up_objects();
  void close_up_roots() const;
  void remove_from_lists(Component& c);
  void adopt_object(std::unique_ptr<SceneObject> object, int scene);
  /// Calls on_app_pause of every live component and commits the store.
  void tell_paused(bool paused);

  /// Something find_single's answers depend on changed.
  void world_changed() { ++world_changes_; }
  /// Whether `c` is of class `d` or derives from it; the answer for each pair of classes is kept.
  bool is_instance(const Component& c, const ClassDescription& d) const;

  bool deterministic_;
  bool authoring_tools_;
  std::filesystem::path data_dir_;
  Log log_;
  // Made after the log, which every service writes to, and gone before it.
  Services services_;
  bool covered_by_ad_ = false;
  bool background_ = false;
  std::unique_ptr<Cursor> cursor_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Physics> physics_;
  GameTime time_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<AudioClipLengths> clip_lengths_;

  // Objects and roots in scene order. Taking one off leaves an empty place (so that it costs the same however
  // many there are), closed up once half the places are empty, and for roots before anyone reads them.
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::size_t vacant_objects_ = 0;
  mutable std::vector<SceneObject*> roots_;
  mutable std::size_t vacant_roots_ = 0;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<Component*> pending_first_frame_;  // empty places where components went away
  // Per-frame calls in order; a component leaving them leaves an empty place until the end of the frame.
  std::vector<Component*> updaters_;
  std::vector<Component*> late_updaters_;
  bool updaters_vacated_ = false;         // some place in either is empty: closed up at the end of the frame
  std::vector<SceneObject*> to_destroy_;  // empty places where objects went early, with a parent
  std::size_t destroys_pending_ = 0;      // objects in to_destroy_
  double physics_time_ = 0;
  std::uint64_t world_changes_ = 0;
  std::uint64_t frees_ = 0;                  // objects freed so far
  mutable std::uint64_t singles_as_of_ = 0;  // world_changes_ when singles_ was last valid
  mutable std::vector<std::pair<const ClassDescription*, Component*>> singles_;
  // By pair of class ids (a component's, a class asked for): unknown (-1), no (0) or yes (1).
  mutable std::vector<std::int8_t> derives_;
  mutable std::size_t derives_side_ = 0;
  int current_scene_ = 1;  // scene 0 holds the objects that survive loads
  bool press_on_ui_ = false;
  SceneTap last_scene_tap_;
};

}  // namespace engine
