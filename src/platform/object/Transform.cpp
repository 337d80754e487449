/*
 * Stores each pose relative to the parent and derives world values on demand. Setters write local
 * values and call mark_dirty(), which flags the subtree and tells watchers; the next
 * world_matrix() read calls rebuild(), which pulls the parent's matrix first. World setters
 * convert into the parent's space and then go through the local setters, so they share the same
 * invalidation.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::mark_dirty() {
  // A dirty parent implies dirty descendants (a child's rebuild rebuilds its
  // parent first), so an already dirty node needs no walk below it.
  if (dirty_) return;
  dirty_ = true;
  // Reached only when the flag flips, so three setters in a row with no read between them notify
  // once.
  for (PoseWatcher* w = watchers_; w; w = w->next_watcher_) w->pose_changed();
  for (Transform* c : children_) c->mark_dirty();
}

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  mark_dirty();
}

void Transform::set_local_rotation(const Quat& q) {
  local_rotation_ = glm::normalize(q);
  mark_dirty();
}

void Transform::copy_local_pose(const Transform& other) {
  local_position_ = other.local_position_;
  local_rotation_ = other.local_rotation_;
  local_scale_ = other.local_scale_;
  mark_dirty();
}

void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  mark_dirty();
}

void Transform::rebuild() const {
  // Applied right to left: scale, then rotation, then translation, so the offset is not affected
  // by the node's own scale or rotation.
  const Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                     glm::scale(Mat4(1.0f), local_scale_);
  world_ = parent_ ? parent_->world_matrix() * local : local;
  dirty_ = false;
  ++version_;
}

Vec3 Transform::position() const {
  return Vec3(world_matrix()[3]);
}

// Multiplies the local rotations up the chain instead of reading the matrix, whose axes also carry
// scale.
Quat Transform::rotation() const {
  Quat q = local_rotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
  return q;
}

Vec3 Transform::lossy_scale() const {
  const Mat4& m = world_matrix();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::set_position(const Vec3& world) {
  if (parent_) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    set_local_position(Vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(world, 1)));
  } else {
    set_local_position(world);
  }
}

void Transform::set_rotation(const Quat& world) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::rotate_about_up(float degrees) {
  // Multiplying on the right turns about the object's own up axis; on the left it would be the
  // parent's.
  set_local_rotation(local_rotation_ * glm::angleAxis(glm::radians(degrees), kUp));
}

void Transform::add_watcher(PoseWatcher& w) {
  for (PoseWatcher* p = watchers_; p; p = p->next_watcher_)
    if (p == &w) return;
  w.next_watcher_ = watchers_;
  watchers_ = &w;
}

void Transform::remove_watcher(PoseWatcher& w) {
  // Walks the links rather than the nodes, so unlinking the head needs no special case.
  for (PoseWatcher** p = &watchers_; *p; p = &(*p)->next_watcher_) {
    if (*p == &w) {
      *p = w.next_watcher_;
      w.next_watcher_ = nullptr;
      return;
    }
  }
}

bool Transform::is_descendant_of(const Transform& other) const {
  // Starts at the node itself, so a node counts as its own descendant and set_parent() also
  // refuses self-parenting.
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

void Transform::set_parent(Transform* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  if (parent && parent->is_descendant_of(*this)) return;  // a cycle would detach the subtree from the world
  Vec3 world_pos{0, 0, 0}, world_scale{1, 1, 1};
  Quat world_rot{1, 0, 0, 0};
  if (keep_world_pose) {
    // Read before parent_ changes, because all three values depend on the old parent chain.
    world_pos = position();
    world_rot = rotation();
    world_scale = lossy_scale();
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  dirty_ = false;  // force the walk below: the parent chain changed
  mark_dirty();
  if (keep_world_pose) {
    set_position(world_pos);
    set_rotation(world_rot);
    const Vec3 parent_scale = parent_ ? parent_->lossy_scale() : Vec3(1);
    // World scale 6 under a parent of scale 2 gives local 3; the floor keeps a parent scale of
    // zero from dividing by zero.
    set_local_scale(world_scale / glm::max(parent_scale, Vec3(1e-6f)));
  }
}

}  // namespace engine
