#include "platform/engine/Engine.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>
#include <utility>

#include "platform/log/FileLog.h"

#include "platform/audio/AudioClipLengths.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Material.h"
#include "platform/object/Scheduler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StagedScene.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/ReportDelivery.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
constexpr int kSurvivorScene = 0;
constexpr int kMaxPhysicsStepsPerFrame = 20;

void collect_subtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collect_subtree(c->object(), out);
}

void compact(std::vector<Component*>& list, int Component::*slot) {
  std::size_t n = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->*slot = static_cast<int>(n);
    list[n++] = c;
  }
  list.resize(n);
}
}  // namespace

Engine::Engine(EngineSetup setup)
    : World(*this),
      deterministic_(setup.deterministic),
      authoring_tools_(setup.authoring_tools),
      data_dir_(std::move(setup.data_dir)),
      services_(log_, setup.seed, std::move(setup.platform), std::move(setup.clock), data_dir_),
      cursor_(std::make_unique<Cursor>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>()),
      physics_(std::make_unique<Physics>()),
      scheduler_(std::make_unique<Scheduler>(time_, log_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      clip_lengths_(std::make_unique<AudioClipLengths>()) {
  physics_->set_destruction_pending(false);
  // A click on a full-screen ad opens its page over the app, as on a phone.
  services_.ad_network().set_leave_app_handler([this] { set_paused(true); });
  // Every player's game starts from the same seed; the names of its impressions must still be its own.
  if (!deterministic_) services_.ad_network().name_impressions_uniquely();
  if (setup.log_to_terminal) log_.add_sink(std::make_unique<TerminalLog>(setup.terminal_level));
  // Progress that cannot be saved is said on the terminal even when the log is not shown there (a quiet
  // run) or is switched off: nothing else would tell.
  services_.prefs().set_failure_listener(
      [this, terminal = setup.log_to_terminal](const std::string& message) {
        if (!terminal || !log_.enabled()) std::cerr << "error: " << message << '\n';
      });
  if (!data_dir_.empty()) {
    if (setup.log_to_file) log_.add_sink(std::make_unique<FileLog>(data_dir_ / "log.txt"));
    services_.open(data_dir_);
  }
}

Engine::~Engine() {
  // Behaviours see their disable and destroy calls while every service still exists; the last root goes
  // first, and a root made by one of those calls goes too.
  for (;;) {
    while (!roots_.empty() && !roots_.back()) {
      roots_.pop_back();
      --vacant_roots_;
    }
    if (roots_.empty()) break;
    destroy_now(*roots_.back());
  }
  if (prefs().dirty()) prefs().commit();
  // However the game ends, what waits to be delivered goes now.
  if (ReportDelivery* delivery = services_.delivery()) delivery->flush();
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::create_object(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(std::move(name));
  SceneObject& o = *owned;
  o.world_ = this;
  o.scene_ = parent ? parent->scene_ : current_scene_;
  o.object_slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  world_changed();
  if (parent) {
    o.transform_.set_parent(&parent->transform_, false);
  } else {
    add_root(o);
  }
  ui_->hierarchy_changed();
  refresh_activation(o);
  return o;
}

void Engine::destroy(SceneObject& object) {
  if (object.destroy_requested_ || object.freeing_) return;
  object.destroy_requested_ = true;
  world_changed();
  object.destroy_slot_ = static_cast<std::ptrdiff_t>(to_destroy_.size());
  to_destroy_.push_back(&object);
  ++destroys_pending_;
  physics_->set_destruction_pending(true);
}

void Engine::keep_across_loads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  std::vector<SceneObject*> subtree;
  collect_subtree(*root, subtree);
  for (SceneObject* o : subtree) o->scene_ = kSurvivorScene;
  root->survives_loads_ = true;
}

const std::vector<SceneObject*>& Engine::roots() const {
  if (vacant_roots_ > 0) close_up_roots();
  return roots_;
}

void Engine::add_root(SceneObject& o) {
  o.root_slot_ = static_cast<std::ptrdiff_t>(roots_.size());
  roots_.push_back(&o);
}

void Engine::remove_root(SceneObject& o) {
  if (o.root_slot_ < 0) return;
  roots_[static_cast<std::size_t>(o.root_slot_)] = nullptr;
  o.root_slot_ = -1;
  ++vacant_roots_;
}

void Engine::close_up_roots() const {
  std::size_t n = 0;
  for (SceneObject* r : roots_) {
    if (!r) continue;
    r->root_slot_ = static_cast<std::ptrdiff_t>(n);
    roots_[n++] = r;
  }
  roots_.resize(n);
  vacant_roots_ = 0;
}

void Engine::close_up_objects() {
  std::size_t n = 0;
  for (auto& o : objects_) {
    if (!o) continue;
    o->object_slot_ = n;
    objects_[n++] = std::move(o);
  }
  objects_.resize(n);
  vacant_objects_ = 0;
}

SceneObject* Engine::find_object(std::string_view name) const {
  for (bool want_active : {true, false})
    for (const auto& o : objects_)
      if (o && !o->is_destroyed() && o->active_in_hierarchy_ == want_active && o->name_ == name)
        return o.get();
  return nullptr;
}

SceneObject* Engine::find_path(std::string_view path) const {
  return find_by_path(roots(), path);
}

Component* Engine::find_single(const ClassDescription& description) const {
  // Behaviours ask for their partners when enabled: a scene's worth of them asks the same few questions.
  if (singles_as_of_ != world_changes_) {
    singles_.clear();
    singles_as_of_ = world_changes_;
  }
  for (const auto& [d, c] : singles_)
    if (d == &description) return c;
  Component* found = nullptr;
  for (const auto& o : objects_) {
    if (!o || !o->active_in_hierarchy_ || o->is_destroyed()) continue;
    for (const auto& c : o->components_)
      if (!c->destroyed_ && is_instance(*c, description)) {
        found = c.get();
        break;
      }
    if (found) break;
  }
  singles_.emplace_back(&description, found);
  return found;
}

bool Engine::is_instance(const Component& c, const ClassDescription& d) const {
  const ClassDescription& own = c.description();
  if (&own == &d) return true;
  // Whether one class derives from another never changes: asked of the component once per pair of classes.
  const std::size_t side = std::max({derives_side_, own.id + 1, d.id + 1});
  if (side > derives_side_) {
    std::vector<std::int8_t> wider(side * side, -1);
    for (std::size_t i = 0; i < derives_side_; ++i)
      std::copy_n(derives_.begin() + static_cast<std::ptrdiff_t>(i * derives_side_), derives_side_,
                  wider.begin() + static_cast<std::ptrdiff_t>(i * side));
    derives_.swap(wider);
    derives_side_ = side;
  }
  std::int8_t& known = derives_[own.id * derives_side_ + d.id];
  if (known < 0) known = d.is_instance(c) ? 1 : 0;
  return known == 1;
}

std::vector<Component*> Engine::find_all(const ClassDescription& description) const {
  std::vector<Component*> out;
  find_all(description, out);
  return out;
}

void Engine::find_all(const ClassDescription& description, std::vector<Component*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o)
      for (const auto& c : o->components_)
        if (!c->destroyed_ && description.is_instance(*c)) out.push_back(c.get());
}

Camera* Engine::main_camera() const {
  for (const auto& o : objects_) {
    if (!o || !o->active_in_hierarchy_) continue;
    for (const auto& c : o->components_)
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->main && cam->is_active_and_enabled())
        return cam;
  }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Engine::refresh_activation(SceneObject& o) {
  const SceneObject* parent = o.parent();
  const bool should = o.active_self_ && !o.freeing_ && (parent ? parent->active_in_hierarchy_ : true);
  if (should == o.active_in_hierarchy_) return;  // children depend on this node only: nothing changes below
  o.active_in_hierarchy_ = should;
  world_changed();

  // Callbacks may switch this very object again; each step re-checks the state it acts for.
  const std::size_t count = o.components_.size();
  for (std::size_t i = 0; i < count && i < o.components_.size(); ++i) {
    if (o.active_in_hierarchy_ != should) return;
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (should) {
      wake(c);
    } else {
      if (c.live_) deliver_disable(c);
      scheduler_->stop_routines(c);  // routines end with their object's activity; delayed calls do not
    }
  }
  const std::vector<Transform*> children = o.transform_.children();
  for (Transform* child : children) {
    if (o.active_in_hierarchy_ != should) return;
    if (child->parent() == &o.transform_) refresh_activation(child->object());
  }
}

void Engine::object_reparented(SceneObject& o) {
  const bool is_root = o.parent() == nullptr;
  if (is_root && o.root_slot_ < 0) add_root(o);
  if (!is_root) remove_root(o);
  ui_->hierarchy_changed();
  if (!is_root) {
    std::vector<SceneObject*> subtree;
    collect_subtree(o, subtree);
    for (SceneObject* s : subtree) s->scene_ = o.parent()->scene_;
  }
  // Under an inactive parent the object goes inactive, and the other way round.
  refresh_activation(o);
}

void Engine::component_added(Component& c) {
  world_changed();
  physics_->component_added(c.object());
  if (c.object().active_in_hierarchy_) wake(c);  // else created when the object first becomes active
}

void Engine::wake(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.on_create();
  }
  // on_create may have switched the object off or destroyed the component.
  if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object().active_in_hierarchy_) deliver_enable(c);
}

void Engine::set_component_enabled(Component& c, bool enabled) {
  c.enabled_ = enabled;
  if (!c.created_ || c.destroyed_ || !c.object().active_in_hierarchy_) return;
  if (enabled && !c.live_) deliver_enable(c);
  if (!enabled && c.live_) deliver_disable(c);
}

void Engine::deliver_enable(Component& c) {
  c.live_ = true;
  const unsigned hooks = c.description().hooks;
  if ((hooks & kHookUpdate) && c.update_slot_ < 0) {
    c.update_slot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&c);
  }
  if ((hooks & kHookLateUpdate) && c.late_update_slot_ < 0) {
    c.late_update_slot_ = static_cast<int>(late_updaters_.size());
    late_updaters_.push_back(&c);
  }
  if (!c.started_ && c.first_frame_slot_ < 0) {
    c.first_frame_slot_ = static_cast<int>(pending_first_frame_.size());
    pending_first_frame_.push_back(&c);
  }
  c.on_enable();
}

void Engine::deliver_disable(Component& c) {
  c.live_ = false;
  remove_from_lists(c);
  c.on_disable();
}

void Engine::remove_from_lists(Component& c) {
  if (c.update_slot_ >= 0) {
    updaters_[c.update_slot_] = nullptr;
    c.update_slot_ = -1;
    updaters_vacated_ = true;
  }
  if (c.late_update_slot_ >= 0) {
    late_updaters_[c.late_update_slot_] = nullptr;
    c.late_update_slot_ = -1;
    updaters_vacated_ = true;
  }
}

void Engine::run_first_frames() {
  // Index loop: a first-frame call may enable components that start in this same pass.
  for (std::size_t i = 0; i < pending_first_frame_.size(); ++i) {
    Component* c = pending_first_frame_[i];
    if (!c) continue;
    c->first_frame_slot_ = -1;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    c->on_first_frame();
  }
  pending_first_frame_.clear();
}

void Engine::run_updates(std::vector<Component*>& list, void (Component::*hook)()) {
  // Components enabled during the pass join the list past `count` and wait for the next frame.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c && c->started_) (c->*hook)();
  }
}

void Engine::destroy_now(SceneObject& root) {
  physics_->set_destruction_pending(true);
  world_changed();
  std::vector<SceneObject*> subtree;
  collect_subtree(root, subtree);
  for (SceneObject* o : subtree) o->freeing_ = true;
  for (SceneObject* o : subtree) {
    o->active_in_hierarchy_ = false;
    for (auto& c : o->components_) {
      if (c->live_) deliver_disable(*c);
      scheduler_->stop_routines(*c);
    }
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (!c->destroyed_) {
        c->destroyed_ = true;
        if (c->created_) c->on_destroy();
      }
      remove_from_lists(*c);
    }
  }
  if (root.parent()) root.transform_.set_parent(nullptr, false);
  remove_root(root);
  ui_->hierarchy_changed();
  // Off every list at its own place, then freed, children before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    for (const auto& c : o->components_)
      if (c->first_frame_slot_ >= 0)
        pending_first_frame_[static_cast<std::size_t>(c->first_frame_slot_)] = nullptr;
    if (o->destroy_slot_ >= 0) {
      to_destroy_[static_cast<std::size_t>(o->destroy_slot_)] = nullptr;
      --destroys_pending_;
    }
    objects_[o->object_slot_].reset();
    ++vacant_objects_;
    ++frees_;
  }
  if (vacant_objects_ * 2 > objects_.size()) close_up_objects();
  physics_->set_destruction_pending(destroys_pending_ > 0);
}

void Engine::flush_destroyed() {
  // In the order asked for, including what destruction calls ask for on the way; each destruction empties
  // the places of what it frees.
  for (std::size_t i = 0; i < to_destroy_.size(); ++i) {
    SceneObject* o = to_destroy_[i];
    if (!o) continue;
    // A child whose parent is also being destroyed goes with the parent's subtree.
    SceneObject* top = o;
    for (SceneObject* p = o->parent(); p; p = p->parent())
      if (p->destroy_requested_) top = p;
    destroy_now(*top);
  }
  to_destroy_.clear();
  physics_->set_destruction_pending(false);
}

void Engine::adopt_object(std::unique_ptr<SceneObject> object, int scene) {
  object->world_ = this;
  object->scene_ = scene;
  if (!object->parent()) add_root(*object);
  ui_->hierarchy_changed();
  object->object_slot_ = objects_.size();
  objects_.push_back(std::move(object));
  world_changed();
}

void Engine::adopt(std::unique_ptr<StagedScene> scene) {
  // Everything that does not survive goes first, with its disable and destroy calls.
  std::vector<SceneObject*> old_roots;
  for (SceneObject* r : roots())
    if (r->scene_ != kSurvivorScene) old_roots.push_back(r);
  for (SceneObject* r : old_roots) destroy_now(*r);
  std::erase_if(materials_, [](const std::unique_ptr<Material>&) { return true; });

  ++current_scene_;
  close_up_roots();
  const std::size_t first_root = roots_.size();
  for (auto& o : scene->objects) adopt_object(std::move(o), current_scene_);
  for (auto& m : scene->materials) materials_.push_back(std::move(m));
  // Every field and reference is filled already. The whole scene is active before the first
  // callback, so that a behaviour looking up a partner when enabled finds it wherever it stands.
  const std::vector<SceneObject*> new_roots(roots_.begin() + static_cast<std::ptrdiff_t>(first_root),
                                            roots_.end());
  std::vector<SceneObject*> order;
  for (SceneObject* r : new_roots) collect_subtree(*r, order);
  for (SceneObject* o : order) {
    const SceneObject* parent = o->parent();
    o->active_in_hierarchy_ = o->active_self_ && (parent ? parent->active_in_hierarchy_ : true);
  }
  // Then creation and enabling, object by object in scene order; callbacks may switch objects. A callback
  // may also free objects (a scene loaded from one replaces this one): from then on an object is looked up
  // among those still alive before it is touched.
  const std::uint64_t frees_before = frees_;
  std::uint64_t frees_seen = frees_;
  std::unordered_set<const SceneObject*> alive;
  auto still_here = [&](const SceneObject* o) {
    if (frees_ == frees_before) return true;
    if (frees_ != frees_seen) {
      alive.clear();
      for (const auto& p : objects_)
        if (p) alive.insert(p.get());
      frees_seen = frees_;
    }
    return alive.count(o) > 0;
  };
  for (SceneObject* o : order) {
    if (!still_here(o)) continue;
    const std::size_t count = o->components_.size();
    for (std::size_t i = 0;
         i < count && still_here(o) && i < o->components_.size() && o->active_in_hierarchy_; ++i)
      wake(*o->components_[i]);
  }
}

// ---------------------------------------------------------------- frame

void Engine::tap(const Vec2& screen_point) {
  press_on_ui_ = press(screen_point, Input::kPointerKey);
}

bool Engine::press(const Vec2& screen_point, int key) {
  if (ui_->pointer_pressed(screen_point, key)) return true;
  Camera* cam = main_camera();
  if (!cam) return false;
  const Camera::Ray ray = cam->screen_ray(screen_point, ui_->screen_size());
  const auto hit = physics_->raycast(ray.origin, ray.direction, cam->far_clip);
  if (!hit) return false;
  SceneObject& target = hit->object();
  last_scene_tap_ = {last_scene_tap_.number + 1, &target, hit->distance, false};
  const std::size_t count = target.components_.size();
  for (std::size_t i = 0; i < count && i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (!c.live_) continue;
    if (c.description().hooks & kHookTap) last_scene_tap_.heard = true;
    c.on_tap();
  }
  return false;
}

void Engine::step(double seconds) {
  // 0. ad network
  services_.ad_network().advance(std::clamp(seconds, 0.0, GameTime::kMaxFrame));
  const bool covered = services_.ad_network().fullscreen() != nullptr;
  if (covered || background_) {
    time_.begin_paused_frame(seconds);
  } else {
    time_.begin_frame(seconds);
  }
  log_.set_frame(time_.frame(), time_.time());
  // The front end has read the settings by the first frame.
  if (!services_.delivery_started()) services_.start_delivery();
  if (covered != covered_by_ad_) {
    covered_by_ad_ = covered;
    // In the background the app is paused already, and is told of its resume when it comes back.
    if (!background_) tell_paused(covered);
  }
  // In the background no frame of the game runs, and what the services report waits for its return.
  if (background_) {
    input_->end_frame();
    return;
  }

  // 1. input (the ad on top takes the pointer and the keys while it covers the app)
  if (!covered) {
    ui_->pointer_moved(input_->pointer());
    if (input_->pointer_went_down())
      tap(input_->pointer());
    else if (input_->pointer_held())
      ui_->pointer_dragged(input_->pointer());
    if (input_->pointer_went_up()) ui_->pointer_released(input_->pointer());
    // Further fingers, each as the pointer: a press goes to the UI or taps the scene.
    for (Finger& f : input_->fingers()) {
      if (f.went_down)
        f.on_ui = press(f.position, f.key);
      else if (f.held)
        ui_->pointer_dragged(f.position, f.key);
      if (f.went_up) ui_->pointer_released(f.position, f.key);
    }
    ui_->handle_shortcuts(*input_);
  }

  // 2. main-thread queue
  if (deterministic_) app().http().wait_idle();
  main_thread().drain();
  if (covered) {
    if (prefs().dirty()) prefs().commit();
    input_->end_frame();
    return;
  }

  // 3. first-frame calls
  run_first_frames();

  // 4. physics steps
  physics_time_ += time_.delta();
  int steps = 0;
  while (physics_time_ + 1e-9 >= Physics::kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
    physics_->step();
    physics_time_ -= Physics::kFixedStep;
    ++steps;
  }
  if (steps == kMaxPhysicsStepsPerFrame) physics_time_ = 0;

  // 5. per-frame updates
  run_updates(updaters_, &Component::on_update);

  // 6. routines and delayed calls
  scheduler_->run_due();

  // 7. after-update pass
  run_updates(late_updaters_, &Component::on_late_update);

  // 8. scene switch
  scenes_->process(time_.frame(), deterministic_);

  // 9. deferred destruction
  flush_destroyed();

  // 10. preference store
  if (prefs().dirty()) prefs().commit();

  // Only when some place is empty: the pass would touch every updating component.
  if (std::exchange(updaters_vacated_, false)) {
    compact(updaters_, &Component::update_slot_);
    compact(late_updaters_, &Component::late_update_slot_);
  }
  input_->end_frame();
}

void Engine::set_paused(bool paused) {
  background_ = paused;
  services_.ad_network().set_in_background(paused);
  // Under a full-screen ad the app is paused already, and is told of its resume when the ad closes.
  if (!covered_by_ad_) tell_paused(paused);
}

void Engine::tell_paused(bool paused) {
  std::vector<Ref<Component>> live;
  for (const auto& o : objects_)
    if (o)
      for (const auto& c : o->components_)
        if (c->live_) live.emplace_back(c.get());
  for (const Ref<Component>& c : live)
    if (c && c->live_) c->on_app_pause(paused);
  if (prefs().dirty()) prefs().commit();
  // An app in the background may never come back: what waits goes now rather than after its linger. A
  // full-screen ad's pause ends when the ad does, and a POST for each ad would cost more than it saves.
  ReportDelivery* delivery = services_.delivery();
  if (paused && delivery && !covered_by_ad_) delivery->flush();
}

void Engine::quit() {
  if (prefs().dirty()) prefs().commit();
  if (ReportDelivery* delivery = services_.delivery()) delivery->flush();
  app().quit();
}

}  // namespace engine
