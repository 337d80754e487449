#pragma once
// Distance-field pieces the generated meshes are written with (negative
// inside, roughly in metres), and the blends between them.
#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"

namespace app::media::sdf {

using engine::Vec2;
using engine::Vec3;

inline float sphere(const Vec3& p, const Vec3& centre, float radius) {
  return glm::length(p - centre) - radius;
}

/// Close to the true distance near the surface, which is all the meshing needs.
inline float ellipsoid(const Vec3& p, const Vec3& centre, const Vec3& radii) {
  const Vec3 q = p - centre;
  const float k0 = glm::length(q / radii);
  const float k1 = glm::length(q / (radii * radii));
  return k1 > 1e-9f ? k0 * (k0 - 1) / k1 : -std::min({radii.x, radii.y, radii.z});
}

/// A round-ended segment whose radius runs from `ra` at `a` to `rb` at `b`.
inline float capsule(const Vec3& p, const Vec3& a, const Vec3& b, float ra, float rb) {
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

/// A box of half-size `half` about `centre` with its edges rounded by `round`.
inline float rounded_box(const Vec3& p, const Vec3& centre, const Vec3& half, float round) {
  const Vec3 q = glm::abs(p - centre) - (half - Vec3(round));
  return glm::length(glm::max(q, Vec3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - round;
}

/// Union, intersection and cutting away, with a blend of width `k` (0 for sharp).
inline float blend(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}
inline float common(float a, float b, float k) {
  return -blend(-a, -b, k);
}
inline float cut(float a, float b, float k) {
  return common(a, -b, k);
}

/// Smooth 0..1 step.
inline float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// A well-mixed number in -1..1 that changes smoothly with `p` (value noise on a grid `scale` apart).
float noise(const Vec3& p, float scale, unsigned seed = 0);

}  // namespace app::media::sdf
