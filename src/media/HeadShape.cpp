#include "media/HeadShape.h"

#include "media/Sdf.h"

namespace app::media {

using engine::Vec3;

float HeadShape::distance(const Vec3& p) {
  // Mirror the face onto one side: both halves are the same.
  const Vec3 m{std::abs(p.x), p.y, p.z};
  float d = sdf::ellipsoid(p, {0, 0.025f, -0.008f}, {0.093f, 0.103f, 0.108f});                 // skull
  d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.03f, 0.02f}, {0.075f, 0.08f, 0.082f}), 0.035f);   // face and jaw
  d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.092f, 0.058f}, {0.03f, 0.024f, 0.026f}), 0.02f);  // chin
  d = sdf::blend(d, sdf::ellipsoid(m, {0.043f, -0.02f, 0.058f}, {0.028f, 0.027f, 0.028f}), 0.02f);  // cheeks
  d = sdf::blend(d, sdf::ellipsoid(p, {0, 0.046f, 0.08f}, {0.06f, 0.01f, 0.02f}), 0.012f);          // brow
  // Nose: a ridge down to a round tip with a wing each side.
  float nose = sdf::capsule(p, {0, 0.01f, 0.095f}, {0, -0.02f, 0.112f}, 0.0075f, 0.0105f);
  nose = sdf::blend(nose, sdf::sphere(m, {0.011f, -0.025f, 0.103f}, 0.0075f), 0.006f);
  d = sdf::blend(d, nose, 0.008f);
  d = sdf::blend(d, sdf::ellipsoid(m, {0.094f, 0.0f, -0.006f}, {0.011f, 0.028f, 0.018f}), 0.01f);  // ears
  // Eye sockets, for the eyes to sit in.
  d = sdf::cut(d, sdf::sphere(m, {0.034f, 0.016f, 0.1f}, 0.019f), 0.01f);
  return d;
}

Vec3 HeadShape::normal(const Vec3& p) {
  const float h = 0.0005f;
  const Vec3 g{distance(p + Vec3(h, 0, 0)) - distance(p - Vec3(h, 0, 0)),
               distance(p + Vec3(0, h, 0)) - distance(p - Vec3(0, h, 0)),
               distance(p + Vec3(0, 0, h)) - distance(p - Vec3(0, 0, h))};
  const float length = glm::length(g);
  return length > 1e-12f ? g / length : Vec3(0, 0, 1);
}

Vec3 HeadShape::front_point(float x, float y) {
  const float step = 0.002f;
  float z = kHalfSize.z + 0.02f;
  while (z > -kHalfSize.z && distance({x, y, z}) > 0) z -= step;
  if (z <= -kHalfSize.z) return {x, y, 0};
  float outside = z + step, inside = z;  // bisect between the last point outside and the first inside
  for (int i = 0; i < 20; ++i) {
    const float mid = (outside + inside) * 0.5f;
    (distance({x, y, mid}) > 0 ? outside : inside) = mid;
  }
  return {x, y, (outside + inside) * 0.5f};
}

Vec3 HeadShape::surface_along(const Vec3& direction) {
  const Vec3 d = glm::normalize(direction);
  float in = 0, out = 0.25f;
  for (int i = 0; i < 24; ++i) {
    const float mid = (in + out) * 0.5f;
    (distance(d * mid) > 0 ? out : in) = mid;
  }
  return d * ((in + out) * 0.5f);
}

}  // namespace app::media
