#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Colour lerp(const Colour& from, const Colour& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Quat quat_from_euler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

namespace {
float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;  // keep -0.00001 from showing as 360
  return d;
}
}  // namespace

Vec3 euler_from_quat(const Quat& q) {
  // Inverse of qy * qx * qz: read pitch from the rotated forward axis' height,
  // yaw from its heading and roll from the rotated right axis.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);  // forward.y = -sin(pitch)
  const float pitch = std::asin(sx);
  float yaw, roll;
  if (std::abs(sx) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold roll into yaw
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)),
          wrap_degrees(glm::degrees(roll))};
}

}  // namespace engine
