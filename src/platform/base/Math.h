#pragma once
// Vector and rotation types of the engine.
//
// Coordinates: Y is up, Z is forward and X is right, as a player reads the
// numbers of a scene file. Euler angles are in degrees and apply Z, then X,
// then Y (roll, pitch, yaw), so that a yaw of +90 turns forward (+Z) to the
// right (+X).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Colour&) const = default;
};

/// Linear blend of two colours, channel by channel.
Colour lerp(const Colour& from, const Colour& to, float t);

/// Rotation from Euler angles in degrees (applied Z, X, Y).
Quat quat_from_euler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation.
Vec3 euler_from_quat(const Quat& q);

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace engine
