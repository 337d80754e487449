#include "platform/physics/Collider.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"

namespace engine {

BARBER_REGISTER(BoxCollider);
BARBER_REGISTER(SphereCollider);
BARBER_REGISTER(CapsuleCollider);

void Collider::on_enable() {
  engine().physics().add(*this);
}

void Collider::on_disable() {
  engine().physics().remove(*this);
}

const geometry::Shape& Collider::world_shape() const {
  const Transform& t = transform();
  const std::uint64_t version = t.version();
  const std::array<float, 3> fields = shape_fields();
  const std::array<float, 6> key{center.x, center.y, center.z, fields[0], fields[1], fields[2]};
  // Compared bit for bit, so that a field holding NaN does not rebuild on every read.
  if (shape_built_ && version == shape_version_ &&
      std::memcmp(key.data(), shape_key_.data(), sizeof key) == 0)
    return shape_;
  const Mat4& world = t.world_matrix();
  shape_ = build_shape(Vec3(world * glm::vec4(center, 1)), geometry::frame_of(world, t.rotation()));
  shape_key_ = key;
  shape_version_ = version;
  shape_built_ = true;
  return shape_;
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

geometry::Shape BoxCollider::build_shape(const Vec3& world_center, const geometry::Frame& frame) const {
  return geometry::make_box(world_center, frame.axes, glm::abs(size) * frame.scale * 0.5f);
}

geometry::Shape SphereCollider::build_shape(const Vec3& world_center, const geometry::Frame& frame) const {
  const float scale = std::max({frame.scale.x, frame.scale.y, frame.scale.z});
  return geometry::make_sphere(world_center, std::abs(radius) * scale);
}

geometry::Shape CapsuleCollider::build_shape(const Vec3& world_center, const geometry::Frame& frame) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    if (!direction_reported_ && object().engine()) {
      object().engine()->log().error("CapsuleCollider on '" + object().name() + "': direction " +
                                     std::to_string(direction) + " is not 0, 1 or 2; using 1 (Y)");
    }
    direction_reported_ = true;
    axis = 1;
  }
  const float r = std::abs(radius) * std::max(frame.scale[(axis + 1) % 3], frame.scale[(axis + 2) % 3]);
  const float half_segment = std::max(std::abs(height) * frame.scale[axis] * 0.5f - r, 0.0f);
  const Vec3 along = frame.axes[axis] * half_segment;
  return geometry::make_capsule(world_center - along, world_center + along, r);
}

}  // namespace engine
