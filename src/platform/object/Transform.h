#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World matrices are cached: a change marks the subtree dirty and the matrix
// is rebuilt on the next read, so that reading poses every frame stays cheap.
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

class SceneObject;
class Transform;

/// Hears when a transform's world pose may have changed: once each time the pose goes from read to changed,
/// its own or a parent's (a change to a pose not read since says nothing new). Physics watches the poses of
/// its colliders this way, so that it never has to look at the ones that stay put.
class PoseWatcher {
 public:
  virtual void pose_changed() = 0;

 protected:
  PoseWatcher() = default;
  ~PoseWatcher() = default;

 private:
  friend class Transform;
  PoseWatcher* next_watcher_ = nullptr;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  // Local pose, relative to the parent.
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& q);
  void set_local_scale(const Vec3& s);
  Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  /// Takes `other`'s local position, rotation and scale exactly as they are, as a copy of a scene does.
  void copy_local_pose(const Transform& other);
  void set_local_euler_angles(const Vec3& degrees) { set_local_rotation(quat_from_euler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(const Vec3& degrees) { set_rotation(quat_from_euler(degrees)); }
  /// World scale, ignoring any shear that rotated parents with uneven scale give.
  Vec3 lossy_scale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Turns about the object's own up axis by `degrees` (positive turns right).
  void rotate_about_up(float degrees);

  /// Local-to-world matrix.
  const Mat4& world_matrix() const {
    if (dirty_) rebuild();  // inline fast path: physics reads every collider's pose on every ray
    return world_;
  }
  /// Grows each time the world matrix is rebuilt; caches keyed on it stay valid until it changes.
  std::uint64_t version() const {
    if (dirty_) rebuild();
    return version_;
  }
  Vec3 transform_point(const Vec3& local) const { return Vec3(world_matrix() * glm::vec4(local, 1)); }
  Vec3 transform_direction(const Vec3& local) const { return rotation() * local; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  bool is_descendant_of(const Transform& other) const;

  /// Starts and stops telling `w` of pose changes; a watcher must stop before it goes away.
  void add_watcher(PoseWatcher& w);
  void remove_watcher(PoseWatcher& w);

 private:
  friend class SceneObject;  // re-parenting goes through the object, which keeps activation in step
  friend class Engine;
  /// Re-parents; with keep_world_pose the object stays where it is in the world.
  void set_parent(Transform* parent, bool keep_world_pose);
  void mark_dirty();
  void rebuild() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  PoseWatcher* watchers_ = nullptr;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  mutable std::uint64_t version_ = 0;
};

}  // namespace engine
