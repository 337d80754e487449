#pragma once
// Colliders: box, sphere and capsule, solid or trigger, on any object. Their
// shapes follow the object's world pose and scale: a box scales along each of
// its axes, a sphere's radius by the largest axis scale, a capsule's height by
// its axis' scale and its radius by the larger of the other two.
//
// Shape fields change through their setters (scene data fills them before the
// collider goes live), so that physics hears of every change, as it hears of
// every pose change, and never looks at colliders that did not change.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/physics/Geometry.h"

namespace engine {

class Collider : public Component, private PoseWatcher {
 public:
  /// The fields every collider class describes, ahead of its own.
  template <class T>
  static void describe_base(ClassBuilder<T>& c) {
    c.field("center", &Collider::center_).field("trigger", &Collider::trigger_);
  }

  /// Offset of the shape from the object's origin, in the object's local space.
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& center) {
    center_ = center;
    shape_changed();
  }
  /// Triggers report overlaps (stay, exit) and do not block; both kinds stop rays.
  bool trigger() const { return trigger_; }
  void set_trigger(bool trigger) {
    trigger_ = trigger;
    shape_changed();
  }

  /// An axis-aligned box in world space.
  struct Bounds {
    Vec3 min, max;
  };
  /// World-space bounds of the shape.
  Bounds world_bounds() const;
  /// The shape in world space; rebuilt only when the object's pose or a shape field changed since the last
  /// read.
  const geometry::Shape& world_shape() const;
  /// Distance along the unit `direction` at which the ray enters the shape, with the surface normal there;
  /// false when it misses within `max_distance` or starts inside the shape.
  bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
               Vec3& normal) const;
  /// True when this shape and `other` touch or overlap.
  bool overlaps(const Collider& other) const;

  /// Registers with the physics while active and enabled, so that it is invisible otherwise.
  void on_enable() override;
  void on_disable() override;

 protected:
  /// Each shape class names its kind, so that shape code needs no virtual call per collider and cast.
  explicit Collider(geometry::ShapeKind kind) : kind_(kind) {}
  /// A shape field changed: a live collider tells physics.
  void shape_changed();

 private:
  friend class Physics;  // keeps its own record of each live collider here
  void pose_changed() override { shape_changed(); }

  /// What the world shape depends on: the pose's version, `center` and the shape's own fields.
  struct Stamp {
    std::uint64_t version = 0;
    std::array<float, 6> fields{};
  };
  /// The stamp now; `pose` is this collider's object's transform, which callers may hold already.
  Stamp stamp(const Transform& pose) const;
  /// Whether `stamp(pose)` would equal `s`, bit for bit (a field holding NaN is not a change), read straight
  /// from the fields: this check runs for every collider on every cast.
  bool matches(const Transform& pose, const Stamp& s) const;
  /// The world shape around the world position of `center`, for the object's world frame.
  geometry::Shape build_shape(const Vec3& world_center, const geometry::Frame& frame) const;

  struct Cache {
    Stamp stamp;
    geometry::Shape shape;
  };

  Vec3 center_{0, 0, 0};
  bool trigger_ = false;
  const geometry::ShapeKind kind_;
  // What physics keeps on a live collider: its place in the registration order (-1 while not live), and
  // whether it waits for physics to look at it again.
  std::int32_t physics_slot_ = -1;
  bool physics_queued_ = false;
  mutable bool shape_built_ = false;
  mutable bool direction_reported_ = false;  // a bad capsule direction is logged once, not every rebuild
  mutable Cache cache_;
};

class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size_);
  }
  BoxCollider() : Collider(geometry::ShapeKind::Box) {}
  /// Edge lengths along the object's local axes, before scaling.
  const Vec3& size() const { return size_; }
  void set_size(const Vec3& size) {
    size_ = size;
    shape_changed();
  }

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  static void describe(ClassBuilder<SphereCollider>& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius_);
  }
  SphereCollider() : Collider(geometry::ShapeKind::Sphere) {}
  /// Before scaling by the object's largest axis scale.
  float radius() const { return radius_; }
  void set_radius(float radius) {
    radius_ = radius;
    shape_changed();
  }

 private:
  float radius_ = 0.5f;
};

/// A capsule along its local axis `direction` (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  static void describe(ClassBuilder<CapsuleCollider>& c) {
    describe_base(c);
    c.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
  }
  CapsuleCollider() : Collider(geometry::ShapeKind::Capsule) {}
  /// Before scaling by the larger scale of the two axes across the capsule.
  float radius() const { return radius_; }
  void set_radius(float radius) {
    radius_ = radius;
    shape_changed();
  }
  /// End to end, caps included, before scaling by the scale of its own axis.
  float height() const { return height_; }
  void set_height(float height) {
    height_ = height;
    shape_changed();
  }
  /// Axis index; a value outside 0 to 2 is logged and taken as 1.
  std::int32_t direction() const { return direction_; }
  void set_direction(std::int32_t direction) {
    direction_ = direction;
    shape_changed();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  std::int32_t direction_ = 1;
};

inline Collider::Stamp Collider::stamp(const Transform& pose) const {
  Stamp s{pose.version(), {center_.x, center_.y, center_.z, 0, 0, 0}};
  switch (kind_) {
    case geometry::ShapeKind::Box: {
      const Vec3& size = static_cast<const BoxCollider*>(this)->size();
      s.fields[3] = size.x;
      s.fields[4] = size.y;
      s.fields[5] = size.z;
      break;
    }
    case geometry::ShapeKind::Sphere:
      s.fields[3] = static_cast<const SphereCollider*>(this)->radius();
      break;
    case geometry::ShapeKind::Capsule: {
      const auto* c = static_cast<const CapsuleCollider*>(this);
      s.fields[3] = c->radius();
      s.fields[4] = c->height();
      s.fields[5] = static_cast<float>(c->direction());
      break;
    }
  }
  return s;
}

inline bool Collider::matches(const Transform& pose, const Stamp& s) const {
  // Bit for bit, so that a NaN field never reads as a change every step.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (pose.version() != s.version || !same(center_.x, s.fields[0]) || !same(center_.y, s.fields[1]) ||
      !same(center_.z, s.fields[2]))
    return false;
  switch (kind_) {
    case geometry::ShapeKind::Box: {
      const Vec3& size = static_cast<const BoxCollider*>(this)->size();
      return same(size.x, s.fields[3]) && same(size.y, s.fields[4]) && same(size.z, s.fields[5]);
    }
    case geometry::ShapeKind::Sphere:
      return same(static_cast<const SphereCollider*>(this)->radius(), s.fields[3]);
    case geometry::ShapeKind::Capsule: {
      const auto* c = static_cast<const CapsuleCollider*>(this);
      return same(c->radius(), s.fields[3]) && same(c->height(), s.fields[4]) &&
             same(static_cast<float>(c->direction()), s.fields[5]);
    }
  }
  return false;
}

}  // namespace engine
