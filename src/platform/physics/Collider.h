#pragma once
// Colliders: box, sphere and capsule, solid or trigger, on any object. Their
// shapes follow the object's world pose and scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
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
  virtual Bounds world_bounds() const = 0;
  /// Distance along the unit `direction` at which the ray enters the shape, with the surface normal there;
  /// false when it misses within `max_distance` or starts inside the shape.
  virtual bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
                       Vec3& normal) const = 0;
  /// True when this shape and `other` overlap.
  bool overlaps(const Collider& other) const;

  void on_enable() override;
  void on_disable() override;
};

class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size);
  }
  Vec3 size{1, 1, 1};

  Bounds world_bounds() const override;
  bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
               Vec3& normal) const override;
};

class SphereCollider : public Collider {
 public:
  static void describe(ClassBuilder<SphereCollider>& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius);
  }
  float radius = 0.5f;

  Bounds world_bounds() const override;
  bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
               Vec3& normal) const override;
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

  Bounds world_bounds() const override;
  bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
               Vec3& normal) const override;
};

}  // namespace engine
