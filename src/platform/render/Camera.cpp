/*
 * Turns screen points into world rays and world points into screen points. Both directions take
 * their angle from vertical_fov() and use the same fallback aspect, so a change to one must be
 * matched in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/object/SceneObject.h"

namespace engine {

float Camera::vertical_fov(float aspect) const {
  if (!(aspect > 0) || aspect >= kNarrowestAspect) return field_of_view;
  // Scaling the half-angle's tangent by 0.75 / aspect keeps the horizontal extent: 60 degrees at
  // aspect 0.5 gives 0.577 * 1.5 = 0.866, about 82 degrees.
  const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f) * kNarrowestAspect / aspect;
  return std::min(glm::degrees(2 * std::atan(tan_half)), 170.0f);
}

Camera::Ray Camera::screen_ray(const Vec2& point, const Vec2& screen) const {
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const float tan_half = std::tan(glm::radians(vertical_fov(aspect)) * 0.5f);
  const float nx = screen.x > 0 ? (point.x / screen.x) * 2 - 1 : 0;  // -1 left .. 1 right
  const float ny = screen.y > 0 ? 1 - (point.y / screen.y) * 2 : 0;  // -1 bottom .. 1 top
  const Vec3 local{nx * tan_half * aspect, ny * tan_half, 1};
  const Transform& t = transform();
  return {t.position(), glm::normalize(t.rotation() * local)};
}

bool Camera::world_to_screen(const Vec3& world, const Vec2& screen, Vec2& point) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  // Points short of the near plane fail too, and `point` is then left untouched.
  if (local.z <= near_clip) return false;
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const float tan_half = std::tan(glm::radians(vertical_fov(aspect)) * 0.5f);
  const float nx = local.x / (local.z * tan_half * aspect);
  const float ny = local.y / (local.z * tan_half);
  point = {(nx + 1) * 0.5f * screen.x, (1 - ny) * 0.5f * screen.y};
  return true;
}

}  // namespace engine
