#pragma once
// World-space collision shapes and the exact tests between them: ray entry
// points and overlaps for every pair of box, sphere and capsule. Colliders
// build these from their fields and their object's world matrix; Physics runs
// the tests after its bounding-box prefilter.
#include <cstdint>

#include "platform/base/Math.h"

namespace engine::geometry {

/// Which of the fields of a Shape describe it.
enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

/// One shape in world space, with its axis-aligned bounds.
struct Shape {
  ShapeKind kind = ShapeKind::Sphere;
  /// False when an input was not finite; such a shape is never hit and overlaps nothing.
  bool valid = false;
  /// Box and sphere centre; the capsule's segment midpoint.
  Vec3 center{0, 0, 0};
  /// Box orientation: unit, mutually orthogonal axes.
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  /// Box half extents along `axes`.
  Vec3 half{0, 0, 0};
  /// Capsule segment ends (the centres of its caps).
  Vec3 a{0, 0, 0}, b{0, 0, 0};
  /// Sphere and capsule radius.
  float radius = 0;
  /// Axis-aligned world bounds.
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
};

/// A box of unit, orthogonal `axes` and half extents `half` along them.
Shape make_box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& half);
/// A sphere; a negative radius counts as its size.
Shape make_sphere(const Vec3& center, float radius);
/// A capsule around the segment [a, b]; a negative radius counts as its size.
Shape make_capsule(const Vec3& a, const Vec3& b, float radius);

/// Orientation and per-axis scale of a world matrix, so that shapes scale along their own axes.
struct Frame {
  Vec3 axes[3];
  Vec3 scale;
};
/// The scale of `world` and its axes, squared up; false (with the scale set) when an axis' scale is zero or
/// sheared away, so that the axes must come from the rotation instead.
bool axes_of(const Mat4& world, Frame& f);
/// The frame of `world`; `rotation()` (asked only then) orients axes whose scale is zero or sheared away.
template <class Rotation>
Frame frame_of(const Mat4& world, Rotation&& rotation) {
  Frame f;
  if (axes_of(world, f)) return f;
  const Quat q = rotation();
  f.axes[0] = q * kRight;
  f.axes[1] = q * kUp;
  f.axes[2] = q * kForward;
  return f;
}

/// Where the ray (unit `direction`) enters the shape within `max_distance`, with the outward normal
/// there; false when it misses or starts strictly inside.
bool raycast(const Shape& shape, const Vec3& origin, const Vec3& direction, float max_distance,
             float& distance, Vec3& normal);

/// True when the shapes touch or overlap.
bool overlap(const Shape& s, const Shape& t);

}  // namespace engine::geometry
