#pragma once
// An object of a scene: name, tag, layer, active flag, transform, children and
// attached components.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/UiRect.h"

namespace engine {

class Engine;
class World;

class SceneObject;

/// The object at a path of names ("/Canvas/PickButton"): the first root of the first name, then the first
/// child of each next name; nullptr when a name finds nothing or the path does not start with '/'.
SceneObject* find_by_path(const std::vector<SceneObject*>& roots, std::string_view path);

class SceneObject : public Trackable {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  /// The object's own flag.
  bool active_self() const { return active_self_; }
  /// Active itself and all its parents, in a live scene.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Activates or deactivates; enable and disable calls follow at once, on a real change only.
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const;
  /// Re-parents (nullptr: to the scene root); with keep_world_pose the object stays in place.
  void set_parent(SceneObject* parent, bool keep_world_pose = true);
  std::size_t child_count() const { return transform_.child_count(); }
  /// Child by index, or nullptr when the index is outside the children.
  SceneObject* child(std::size_t index) const;
  /// The first child of that name, or nullptr.
  SceneObject* find_child(std::string_view name) const;
  /// "/Root/Child/Grandchild", by names.
  std::string path() const;

  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    each_component<T>([&](T* t) { out.push_back(t); });
    return out;
  }
  /// Calls `f` with each component get_components would list, in its order, building no list: for what
  /// runs every frame.
  template <class T, class F>
  void each_component(F&& f) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) f(t);
  }
  /// Components of type T on this object and every descendant, depth first.
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = true) const {
    std::vector<T*> out;
    collect_in_children<T>(*this, include_inactive, out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The hooks (ClassDescription::hooks) any of its components has, so that a call none would hear is
  /// skipped.
  unsigned component_hooks() const { return component_hooks_; }

  /// Adds a component; on a live, active object it is created and enabled at once.
  Component& add_component(const ClassDescription& description);
  /// Makes room for this many components and children, for an object about to be given them.
  void reserve(std::size_t components, std::size_t children);
  template <class T>
  T& add_component() {
    return static_cast<T&>(add_component(*ClassRegistry::instance().of<T>()));
  }

  UiRect* rect() { return rect_ ? &*rect_ : nullptr; }
  const UiRect* rect() const { return rect_ ? &*rect_ : nullptr; }
  void set_rect(const UiRect& r) { rect_ = r; }

  /// The engine of the live scene, or nullptr while the object is only staged.
  World* world() const { return world_; }
  /// Destruction was asked for (it happens at the end of the frame) or is under way.
  bool is_destroyed() const { return destroy_requested_ || freeing_; }

 private:
  friend class Engine;
  template <class T>
  static void collect_in_children(const SceneObject& o, bool include_inactive, std::vector<T*>& out) {
    if (!include_inactive && !o.active_in_hierarchy()) return;
    for (T* t : o.get_components<T>()) out.push_back(t);
    for (Transform* c : o.transform_.children()) collect_in_children<T>(c->object(), include_inactive, out);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_requested_ = false;
  bool freeing_ = false;
  bool survives_loads_ = false;
  int scene_ = 0;
  World* world_ = nullptr;
  // Where the engine lists it, so that taking it off a list costs the same however long the list is: its
  // place among all objects, among the roots (-1 when not a root) and among the destructions asked for.
  std::size_t object_slot_ = 0;
  std::ptrdiff_t root_slot_ = -1;
  std::ptrdiff_t destroy_slot_ = -1;
  Transform transform_;
  std::optional<UiRect> rect_;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned component_hooks_ = 0;
};

}  // namespace engine
