/*
 * Turns a collider's fields and its object's world matrix into a world-space shape and answers
 * bounds, ray and overlap questions from it. While enabled, the collider watches its transform and
 * is registered with the physics. Pose and field changes both end in shape_changed, which only
 * queues the collider; the shape is rebuilt when world_shape is next read and its stamp no longer
 * matches.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"

namespace engine {

void Collider::on_enable() {
  transform().add_watcher(*this);
  world().physics().add(*this);
}

void Collider::on_disable() {
  world().physics().remove(*this);
  transform().remove_watcher(*this);
}

void Collider::shape_changed() {
  // The slot is -1 while the collider is not live, so a setter then only stores its field, and the
  // stamp check in world_shape picks the change up later.
  if (physics_slot_ >= 0) world().physics().changed(*this);
}

const geometry::Shape& Collider::world_shape() const {
  const Transform& t = object().transform();
  if (shape_built_ && matches(t, cache_.stamp)) return cache_.shape;
  const Mat4& world = t.world_matrix();
  cache_.shape = build_shape(Vec3(world * glm::vec4(center_, 1)),
                             geometry::frame_of(world, [&t] { return t.rotation(); }));
  cache_.stamp = stamp(t);
  shape_built_ = true;
  return cache_.shape;
}

Collider::Bounds Collider::world_bounds() const {
  const geometry::Shape& s = world_shape();
  return {s.lo, s.hi};
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
                       Vec3& normal) const {
  return geometry::raycast(world_shape(), origin, direction, max_distance, distance, normal);
}

bool Collider::overlaps(const Collider& other) const {
  return geometry::overlap(world_shape(), other.world_shape());
}

geometry::Shape Collider::build_shape(const Vec3& world_center, const geometry::Frame& frame) const {
  switch (kind_) {
    case geometry::ShapeKind::Box:
      return geometry::make_box(world_center, frame.axes,
                                glm::abs(static_cast<const BoxCollider&>(*this).size()) * frame.scale * 0.5f);
    case geometry::ShapeKind::Sphere: {
      const float scale = std::max({frame.scale.x, frame.scale.y, frame.scale.z});
      return geometry::make_sphere(world_center,
                                   std::abs(static_cast<const SphereCollider&>(*this).radius()) * scale);
    }
    case geometry::ShapeKind::Capsule:
      break;
  }
  // Box and sphere have returned above, so the cast relies on kind_ being Capsule.
  const auto& capsule = static_cast<const CapsuleCollider&>(*this);
  int axis = capsule.direction();
  if (axis < 0 || axis > 2) {
    if (!direction_reported_ && object().world()) {
      object().world()->log().error("CapsuleCollider on '" + printable(object().name()) + "': direction " +
                                    std::to_string(axis) + " is not 0, 1 or 2; using 1 (Y)");
    }
    direction_reported_ = true;
    axis = 1;
  }
  // With direction 1, radius 0.5, height 2 and scale (1, 3, 2), r is 0.5 * max(2, 1) = 1 and
  // half_segment is 2 * 3 * 0.5 - 1 = 2.
  const float r =
      std::abs(capsule.radius()) * std::max(frame.scale[(axis + 1) % 3], frame.scale[(axis + 2) % 3]);
  // A height below twice the radius would go negative here; clamped to 0, both ends meet at the
  // centre and the capsule acts as a sphere.
  const float half_segment = std::max(std::abs(capsule.height()) * frame.scale[axis] * 0.5f - r, 0.0f);
  const Vec3 along = frame.axes[axis] * half_segment;
  return geometry::make_capsule(world_center - along, world_center + along, r);
}

}  // namespace engine
