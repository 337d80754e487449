/*
 * Builds boxes, spheres and capsules in world space and answers ray casts and overlap tests on
 * them. The make functions store a shape with its axis-aligned bounds and mark it valid only if
 * those bounds are finite; raycast and overlap answer false for a shape that is not. Both then
 * pick a helper by kind. Pairs with a sphere or capsule come down to a squared distance against a
 * squared radius, while two boxes are tested for a separating axis. Touching counts as overlap,
 * and a ray's distance and normal are written only on a hit.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::geometry {

namespace {

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float length_sq(const Vec3& v) {
  return glm::dot(v, v);
}

/// Squared distance from a point to segment [a, b].
float point_segment_distance_sq(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = length_sq(ab);
  // The projection onto the line, cut to the segment: for (0,0,0) to (4,0,0) and the point
  // (6,1,0), s is 24 / 16 = 1.5, cut to 1, and the result is 4 + 1 = 5. A segment of no length
  // counts as its point a, which avoids dividing by zero.
  const float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return length_sq(p - (a + ab * s));
}

/// Squared distance between segments [p1, q1] and [p2, q2].
float segment_segment_distance_sq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  // Minimise |p1 + s d1 - (p2 + t d2)| over the unit square: the unclamped
  // solution for s, then the best t for it, then s again when t was clamped.
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = length_sq(d1), e = length_sq(d2), f = glm::dot(d2, r);
  constexpr float kTiny = 1e-12f;
  float s = 0, t = 0;
  // Segments this short count as points, since the divisions by a and e below would be meaningless
  // for them.
  if (a <= kTiny && e <= kTiny) return length_sq(r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      // This is a * e times the squared sine of the angle between the segments, hence the test
      // relative to a * e, which does not depend on their lengths. For near-parallel segments s
      // may start anywhere, as t and the second pass for s correct it.
      const float denom = a * e - b * b;
      s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Example: (0,0,0) to (2,0,0) against (5,1,0) to (3,1,0) is parallel, so s starts at 0. t
      // comes to 10 / 4 = 2.5 and is cut to 1, then s to 6 / 4 = 1.5, also cut to 1, and the
      // squared distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return length_sq((p1 + d1 * s) - (p2 + d2 * t));
}

/// Coordinates of a world point in the box's frame, relative to its centre.
Vec3 to_box(const Shape& box, const Vec3& p) {
  const Vec3 d = p - box.center;
  // The axes must be perpendicular unit vectors, so that distances measured in the box's frame
  // equal those in the world.
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float point_box_distance_sq(const Vec3& local, const Vec3& half) {
  // Clamping gives the box's nearest point, which is the point itself when it lies inside, so the
  // distance is then 0.
  return length_sq(local - glm::clamp(local, -half, half));
}

/// Whether the local segment [p, q] passes through the box of half extents `half` at the origin.
bool segment_crosses_box(const Vec3& p, const Vec3& q, const Vec3& half) {
  const Vec3 d = q - p;
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    // Parallel to this pair of faces: the segment lies between them all along or not at all, and
    // dividing by d[k] would fail.
    if (d[k] == 0) {
      if (p[k] < -half[k] || p[k] > half[k]) return false;
      continue;
    }
    float ta = (-half[k] - p[k]) / d[k];
    float tb = (half[k] - p[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    // [t0, t1] is the part of the segment between all face pairs seen so far. With half extent 1,
    // going from x = -3 to 1 gives ta = 2 / 4 = 0.5 and tb = 4 / 4 = 1, leaving [0.5, 1].
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

/// Squared distance from the local segment [p, q] to the box of half extents `half` at the origin.
float segment_box_distance_sq(const Vec3& p, const Vec3& q, const Vec3& half) {
  // An exact 0 here lets even a capsule of radius 0 overlap a box it passes through.
  if (segment_crosses_box(p, q, half)) return 0;
  // The distance from a point to a convex set is convex along a line, so a
  // golden-section search finds the segment's closest point without the
  // case analysis of an exact edge-by-edge solution.
  const Vec3 d = q - p;
  auto f = [&](float s) { return point_box_distance_sq(p + d * s, half); };
  constexpr float kRatio = 0.61803398875f;
  float lo = 0, hi = 1;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  // Each round keeps about 0.618 of the interval, so 40 rounds leave some 4e-9 of it, finer than a
  // float resolves near 1.
  for (int i = 0; i < 40; ++i) {
    if (f1 <= f2) {
      hi = x2;
      // With this ratio the old inner point falls exactly where the smaller interval needs one, so
      // each round evaluates f only once.
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = f(x2);
    }
  }
  // The closest point is often an end, which the search approaches but need not sample, so both
  // ends are tried as well.
  return std::min({f1, f2, f(0), f(1)});
}

bool box_box(const Shape& s, const Shape& t) {
  const Vec3 between = t.center - s.center;
  auto separated_on = [&](const Vec3& axis) {
    const float rs = s.half.x * std::abs(glm::dot(s.axes[0], axis)) +
                     s.half.y * std::abs(glm::dot(s.axes[1], axis)) +
                     s.half.z * std::abs(glm::dot(s.axes[2], axis));
    const float rt = t.half.x * std::abs(glm::dot(t.axes[0], axis)) +
                     t.half.y * std::abs(glm::dot(t.axes[1], axis)) +
                     t.half.z * std::abs(glm::dot(t.axes[2], axis));
    // Apart when the centres' distance along the axis exceeds both boxes' reach along it: aligned
    // boxes of half extent 1 are separated at 3 > 2, but touch at 2. The axis need not have unit
    // length, as both sides grow with it alike.
    return std::abs(glm::dot(between, axis)) > rs + rt;
  };
  for (const Vec3& axis : s.axes)
    if (separated_on(axis)) return false;
  for (const Vec3& axis : t.axes)
    if (separated_on(axis)) return false;
  // Edge pairs; (nearly) parallel edges give no new axis, the face axes already cover them.
  for (const Vec3& u : s.axes)
    for (const Vec3& v : t.axes) {
      const Vec3 axis = glm::cross(u, v);
      if (length_sq(axis) > 1e-10f && separated_on(axis)) return false;
    }
  return true;
}

bool sphere_box(const Shape& sphere, const Shape& box) {
  return point_box_distance_sq(to_box(box, sphere.center), box.half) <= sphere.radius * sphere.radius;
}

bool capsule_box(const Shape& capsule, const Shape& box) {
  return segment_box_distance_sq(to_box(box, capsule.a), to_box(box, capsule.b), box.half) <=
         capsule.radius * capsule.radius;
}

float sq(float x) {
  return x * x;
}

bool ray_box(const Shape& box, const Vec3& origin, const Vec3& direction, float max_distance, float& distance,
             Vec3& normal) {
  const Vec3 o = to_box(box, origin);
  const Vec3 d{glm::dot(direction, box.axes[0]), glm::dot(direction, box.axes[1]),
               glm::dot(direction, box.axes[2])};
  // Unlike a segment's range, this one starts unbounded, so that a start inside the box shows up
  // as a negative t_in.
  float t_in = -INFINITY, t_out = INFINITY;
  int entry_axis = -1;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0) {
      if (o[k] < -box.half[k] || o[k] > box.half[k]) return false;
      continue;
    }
    float ta = (-box.half[k] - o[k]) / d[k];
    float tb = (box.half[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    // The ray is inside once it has passed the last of the entry planes, so the largest ta gives
    // both the distance and the face that was hit.
    if (ta > t_in) {
      t_in = ta;
      entry_axis = k;
    }
    t_out = std::min(t_out, tb);
  }
  // Starting inside (t_in < 0 while the exit lies ahead) is not a hit.
  if (entry_axis < 0 || t_in > t_out || t_in < 0 || t_in > max_distance) return false;
  distance = t_in;
  // The normal faces the ray: moving along +axis, it enters through the face on the negative side.
  normal = d[entry_axis] > 0 ? -box.axes[entry_axis] : box.axes[entry_axis];
  return true;
}

bool ray_sphere(const Vec3& center, float radius, const Vec3& origin, const Vec3& direction,
                float max_distance, float& distance, Vec3& normal) {
  const Vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = length_sq(m) - radius * radius;
  if (c < 0) return false;  // starts inside
  if (b > 0) return false;  // outside and heading away
  // With a unit direction the hits solve t * t + 2 * b * t + c = 0. For radius 1 and a ray from x
  // = -3 towards the centre, b is -3, c is 8 and disc is 1, so the nearer hit is at 3 - 1 = 2.
  const float disc = b * b - c;
  if (disc < 0) return false;
  // The start is outside here, so a negative root can only be rounding for a start on the surface.
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > max_distance) return false;
  distance = t;
  const Vec3 out = origin + direction * t - center;
  // A sphere of radius 0 has no outward direction, so the normal turns back along the ray.
  normal = radius > 0 ? out / radius : -direction;
  return true;
}

bool ray_capsule(const Shape& capsule, const Vec3& origin, const Vec3& direction, float max_distance,
                 float& distance, Vec3& normal) {
  const float r2 = capsule.radius * capsule.radius;
  if (point_segment_distance_sq(origin, capsule.a, capsule.b) < r2) return false;  // starts inside
  bool hit = false;
  float best = max_distance;
  float t;
  Vec3 n;
  // The ray enters the union of the side and the two caps where it first enters any of them.
  const Vec3 ab = capsule.b - capsule.a;
  const float length = std::sqrt(length_sq(ab));
  // With both ends in one place there is no side, and the cap spheres below are the whole shape.
  if (length > 0) {
    const Vec3 u = ab / length;
    const Vec3 m = origin - capsule.a;
    // Taking out the parts along the axis turns the side into a circle of the capsule's radius,
    // hit by a ray that need not have unit speed; hence the division by qa.
    const Vec3 mp = m - u * glm::dot(m, u);
    const Vec3 dp = direction - u * glm::dot(direction, u);
    const float qa = length_sq(dp);
    const float qb = glm::dot(mp, dp);
    const float qc = length_sq(mp) - r2;
    const float disc = qb * qb - qa * qc;
    // A ray along the axis has almost no motion across it and can enter only through a cap.
    if (qa > 1e-12f && disc >= 0) {
      t = (-qb - std::sqrt(disc)) / qa;
      const float along = glm::dot(m + direction * t, u);
      // The quadratic describes an endless cylinder; hits beyond either end are left to the caps.
      if (t >= 0 && t <= best && along >= 0 && along <= length) {
        hit = true;
        best = t;
        const Vec3 radial = mp + dp * t;
        const float rl = std::sqrt(length_sq(radial));
        normal = rl > 0 ? radial / rl : -direction;
      }
    }
  }
  for (const Vec3* cap : {&capsule.a, &capsule.b}) {
    // Passing best as the reach drops caps farther than the side. The extra test keeps the first
    // surface on a tie, yet lets a first hit at exactly max_distance count.
    if (ray_sphere(*cap, capsule.radius, origin, direction, best, t, n) && (!hit || t < best)) {
      hit = true;
      best = t;
      normal = n;
    }
  }
  if (hit) distance = best;
  return hit;
}

Shape finish(Shape s, bool inputs_finite) {
  s.valid = inputs_finite && finite(s.lo) && finite(s.hi);
  return s;
}

}  // namespace

Shape make_box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& half) {
  Shape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
  // The clamping and face tests need -half to be no greater than half.
  s.half = glm::abs(half);
  Vec3 extent{0, 0, 0};
  // Each axis adds its reach along x, y and z: a box of half extents 1 turned 45 degrees about Z
  // reaches about 0.707 + 0.707 = 1.414 in x and y.
  for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * s.half[i];
  s.lo = center - extent;
  s.hi = center + extent;
  return finish(s, finite(axes[0]) && finite(axes[1]) && finite(axes[2]));
}

Shape make_sphere(const Vec3& center, float radius) {
  Shape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = std::abs(radius);
  s.lo = center - Vec3(s.radius);
  s.hi = center + Vec3(s.radius);
  return finish(s, true);
}

Shape make_capsule(const Vec3& a, const Vec3& b, float radius) {
  Shape s;
  s.kind = ShapeKind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = std::abs(radius);
  // Ends at y = -0.5 and 0.5 with radius 0.5 give bounds from (-0.5, -1, -0.5) to (0.5, 1, 0.5).
  s.lo = glm::min(a, b) - Vec3(s.radius);
  s.hi = glm::max(a, b) + Vec3(s.radius);
  return finish(s, true);
}

bool axes_of(const Mat4& world, Frame& f) {
  const Vec3 col[3] = {Vec3(world[0]), Vec3(world[1]), Vec3(world[2])};
  // The columns are the images of the local axes, so their lengths are the scales, never negative.
  // They are written even when the function returns false; the axes are not.
  for (int i = 0; i < 3; ++i) f.scale[i] = std::sqrt(length_sq(col[i]));
  // The matrix columns carry mirroring by negative scales, which the rotation
  // alone does not; they are squared up in case a rotated parent with uneven
  // scale shears them.
  constexpr float kTiny = 1e-12f;
  if (f.scale.x > kTiny && f.scale.y > kTiny && f.scale.z > kTiny) {
    const Vec3 a0 = col[0] / f.scale.x;
    // Takes out the part of Y along X: columns (2,0,0) and (1,1,0) give the axes (1,0,0) and
    // (0,1,0).
    const Vec3 v1 = col[1] - a0 * glm::dot(col[1], a0);
    const float l1 = std::sqrt(length_sq(v1));
    // Almost nothing left means that Y runs along X and no reliable second axis can be found.
    if (l1 > 1e-4f * f.scale.y) {
      const Vec3 a1 = v1 / l1;
      Vec3 a2 = glm::cross(a0, a1);
      // The cross product alone is always right-handed; turning it to the Z column's side keeps a
      // mirrored object mirrored.
      if (glm::dot(a2, col[2]) < 0) a2 = -a2;
      f.axes[0] = a0;
      f.axes[1] = a1;
      f.axes[2] = a2;
      return true;
    }
  }
  return false;
}

bool raycast(const Shape& shape, const Vec3& origin, const Vec3& direction, float max_distance,
             float& distance, Vec3& normal) {
  if (!shape.valid) return false;
  switch (shape.kind) {
    case ShapeKind::Box:
      return ray_box(shape, origin, direction, max_distance, distance, normal);
    case ShapeKind::Sphere:
      return ray_sphere(shape.center, shape.radius, origin, direction, max_distance, distance, normal);
    case ShapeKind::Capsule:
      return ray_capsule(shape, origin, direction, max_distance, distance, normal);
  }
  return false;
}

bool overlap(const Shape& s, const Shape& t) {
  if (!s.valid || !t.valid) return false;
  using K = ShapeKind;
  switch (s.kind) {
    case K::Box:
      switch (t.kind) {
        case K::Box:
          return box_box(s, t);
        case K::Sphere:
          // Swapped, because the helpers take the sphere or capsule first and the box second.
          return sphere_box(t, s);
        case K::Capsule:
          return capsule_box(t, s);
      }
      break;
    case K::Sphere:
      switch (t.kind) {
        case K::Box:
          return sphere_box(s, t);
        case K::Sphere:
          return length_sq(s.center - t.center) <= sq(s.radius + t.radius);
        case K::Capsule:
          // A capsule is every point within its radius of its segment, so it is tested like a
          // sphere that may sit anywhere along that segment.
          return point_segment_distance_sq(s.center, t.a, t.b) <= sq(s.radius + t.radius);
      }
      break;
    case K::Capsule:
      switch (t.kind) {
        case K::Box:
          return capsule_box(s, t);
        case K::Sphere:
          return point_segment_distance_sq(t.center, s.a, s.b) <= sq(s.radius + t.radius);
        case K::Capsule:
          return segment_segment_distance_sq(s.a, s.b, t.a, t.b) <= sq(s.radius + t.radius);
      }
      break;
  }
  return false;
}

}  // namespace engine::geometry
