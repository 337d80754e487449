/*
 * Keeps an object's active flag, place in the hierarchy and components, and reports changes to the
 * world. The hierarchy is stored in the transforms alone: parent and child lookups follow
 * Transform links and map back through object(). While world_ is null, changes are only recorded;
 * otherwise each change is completed here first, so the world is called with the new state in
 * place.
 */
#include "platform/object/SceneObject.h"

#include <cstdio>
#include <cstdlib>

#include "platform/object/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (world_) world_->refresh_activation(*this);
}

SceneObject* SceneObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world_pose) {
  // Transform::set_parent would refuse a cycle silently, so it is caught here too; otherwise the
  // world would be told of a move that never happened.
  if (parent == this || (parent && parent->transform_.is_descendant_of(transform_))) return;
  if (parent == this->parent()) return;
  transform_.set_parent(parent ? &parent->transform_ : nullptr, keep_world_pose);
  if (world_) world_->object_reparented(*this);
}

SceneObject* SceneObject::child(std::size_t index) const {
  Transform* c = transform_.child(index);
  return c ? &c->object() : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (Transform* c : transform_.children())
    if (c->object().name() == name) return &c->object();
  return nullptr;
}

SceneObject* find_by_path(const std::vector<SceneObject*>& roots, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  SceneObject* current = nullptr;
  // "/Canvas/PickButton" takes "Canvas" from the roots, leaving "PickButton" for that root's
  // children. A lone "/" skips the loop and gives nullptr.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    SceneObject* next = nullptr;
    if (!current) {
      for (SceneObject* r : roots)
        if (r->name() == part && !r->is_destroyed()) {
          next = r;
          break;
        }
    } else {
      next = current->find_child(part);
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

std::string SceneObject::path() const {
  std::string p;
  for (const SceneObject* o = this; o; o = o->parent()) p = "/" + o->name_ + p;
  return p;
}

void SceneObject::reserve(std::size_t components, std::size_t children) {
  components_.reserve(components);
  transform_.children_.reserve(children);
}

Component& SceneObject::add_component(const ClassDescription& description) {
  if (!description.create) {
    // Scene files are checked for this before they load; code that adds an abstract class is wrong.
    std::fprintf(stderr, "cannot add abstract component class %s\n", description.name.c_str());
    std::abort();
  }
  components_.push_back(description.create());
  // The vector holds pointers, so this reference survives later growth. Owner, description and
  // hooks are filled in before the world hears of the component.
  Component& c = *components_.back();
  c.object_ = this;
  c.description_ = &description;
  component_hooks_ |= description.hooks;
  if (world_) world_->component_added(c);
  return c;
}

}  // namespace engine
