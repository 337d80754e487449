#pragma once
// Colliders: box, sphere and capsule, solid or trigger, on any object. Their
// shapes follow the object's world pose and scale: a box scales along each of
// its axes, a sphere's radius by the largest axis scale, a capsule's height by
// its axis' scale and its radius by the larger of the other two.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Geometry.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {

class Collider : public Component {
 public:
  template <class T>
  static void describe_base(ClassBuilder<T>& c) {
    c.field("center", &Collider::center).field("trigger", &Collider::trigger);
  }

  /// Offset of the shape from the object's origin, in the object's local space.
  Vec3 center{0, 0, 0};
  /// Triggers report overlaps (stay, exit) and do not block; both kinds stop rays.
  bool trigger = false;

  /// World-space bounds of the shape.
  struct Bounds {
    Vec3 min, max;
  };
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

  void on_enable() override;
  void on_disable() override;

 protected:
  /// The shape fields besides `center`, so that a changed field rebuilds the cached shape.
  virtual std::array<float, 3> shape_fields() const = 0;
  /// The world shape around the world position of `center`, for the object's world frame.
  virtual geometry::Shape build_shape(const Vec3& world_center, const geometry::Frame& frame) const = 0;

 private:
  mutable geometry::Shape shape_;
  mutable std::array<float, 6> shape_key_{};
  mutable std::uint64_t shape_version_ = 0;
  mutable bool shape_built_ = false;
};

class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size);
  }
  /// Edge lengths along the object's local axes, before scaling.
  Vec3 size{1, 1, 1};

 protected:
  std::array<float, 3> shape_fields() const override { return {size.x, size.y, size.z}; }
  geometry::Shape build_shape(const Vec3& world_center, const geometry::Frame& frame) const override;
};

class SphereCollider : public Collider {
 public:
  static void describe(ClassBuilder<SphereCollider>& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius);
  }
  float radius = 0.5f;

 protected:
  std::array<float, 3> shape_fields() const override { return {radius, 0, 0}; }
  geometry::Shape build_shape(const Vec3& world_center, const geometry::Frame& frame) const override;
};

/// A capsule along its local axis `direction` (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  static void describe(ClassBuilder<CapsuleCollider>& c) {
    describe_base(c);
    c.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
  }
  float radius = 0.5f;
  float height = 2.0f;
  std::int32_t direction = 1;

 protected:
  std::array<float, 3> shape_fields() const override {
    return {radius, height, static_cast<float>(direction)};
  }
  geometry::Shape build_shape(const Vec3& world_center, const geometry::Frame& frame) const override;

 private:
  mutable bool direction_reported_ = false;  // a bad direction is logged once, not every rebuild
};

}  // namespace engine
