/*
 * Turns parametric descriptions into triangles gathered in one shared mesh_. Ellipsoids, tubes,
 * lathed shapes and rings hand a position function to grid(), which samples it, joins the samples
 * and averages the face normals, while extrude() writes its caps and sides directly. A part built
 * here numbers its vertices from the current count, so its lighting normals do not mix with those
 * of earlier parts. transform() edits what was added from a given vertex index on, so that index
 * has to be taken before the part is built. finish() comes last, since it blends the outline
 * normals over the whole mesh and moves it out.
 */
#include "media/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace app::media {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Twice the signed area of a polygon in the XZ plane (positive when counter-clockwise seen from above,
// that is with x right and z up the page).
float signed_area(const std::vector<Vec2>& p) {
  // The halving is left out because only the sign is used: the square (0,0), (1,0), (1,1), (0,1)
  // sums to 2, and the same points in reverse to -2.
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

// Ear clipping: triangles (as indices into `p`) of a simple polygon wound counter-clockwise.
std::vector<int> triangulate(const std::vector<Vec2>& p) {
  // Corners not yet clipped, in outline order. A square first gives up corner 0 as triangle (3, 0,
  // 1), and the remaining (1, 2, 3) is added after the loop.
  std::vector<int> left(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  std::vector<int> out;
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  // Each pass removes a corner or breaks out, so n - 3 passes are enough and this bound is only a
  // generous backstop.
  int guard = static_cast<int>(p.size() * p.size()) + 10;
  while (left.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      if (cross(p[a], p[b], p[c]) <= 1e-12f) continue;  // a reflex corner is no ear
      bool inside = false;
      for (int k : left) {
        if (k == a || k == b || k == c) continue;
        // The >= makes a corner lying exactly on the border count as inside, so an ear never
        // touches another remaining corner.
        if (cross(p[a], p[b], p[k]) >= 0 && cross(p[b], p[c], p[k]) >= 0 && cross(p[c], p[a], p[k]) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  // A three-point outline comes straight here. After an early stop more than three corners remain
  // and no closing triangle is made.
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

void MeshBuilder::grid(int cols, int rows, bool closed_u, const std::function<Vec3(float, float)>& at,
                       const std::function<Paint(float, float)>& paint, bool flip) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  const std::size_t base = mesh_.vertices.size();
  const int row = cols + 1;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(cols);
      const float v = static_cast<float>(j) / static_cast<float>(rows);
      MeshVertex vertex;
      // The last column of a closed surface is evaluated at u = 0, so its positions equal the
      // first column's without a rounding gap. The paint still receives u = 1, which lets the
      // colour differ on the two sides of the seam.
      vertex.position = at(closed_u && i == cols ? 0.0f : u, v);
      vertex.paint = paint ? paint(u, v) : kMaterial;
      mesh_.vertices.push_back(vertex);
    }
  std::vector<Vec3> normals(static_cast<std::size_t>(row * (rows + 1)), Vec3(0));
  auto add_triangle = [&](int a, int b, int c) {
    // Swapping two corners reverses the cross product, so the stored winding and the summed normal
    // turn round together.
    if (flip) std::swap(b, c);
    const Vec3 pa = mesh_.vertices[base + static_cast<std::size_t>(a)].position;
    const Vec3 face = glm::cross(mesh_.vertices[base + static_cast<std::size_t>(b)].position - pa,
                                 mesh_.vertices[base + static_cast<std::size_t>(c)].position - pa);
    if (glm::length(face) < 1e-12f) return;  // collapsed at a pole
    // The face vector is not normalised: its length is twice the triangle's area, so larger
    // triangles weigh more in the average.
    for (int k : {a, b, c}) normals[static_cast<std::size_t>(k)] += face;
    mesh_.indices.insert(mesh_.indices.end(),
                         {static_cast<std::uint16_t>(base + static_cast<std::size_t>(a)),
                          static_cast<std::uint16_t>(base + static_cast<std::size_t>(b)),
                          static_cast<std::uint16_t>(base + static_cast<std::size_t>(c))});
  };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      // With cols = 2 a row has 3 vertices, so the first quad is a = 0, b = 1, c = 4, d = 3 and
      // gives triangles (0, 1, 4) and (0, 4, 3).
      const int a = j * row + i, b = a + 1, c = a + 1 + row, d = a + row;
      add_triangle(a, b, c);
      add_triangle(a, c, d);
    }
  if (closed_u)  // the seam's two columns are one: share their normals
    for (int j = 0; j <= rows; ++j) {
      const auto first = static_cast<std::size_t>(j * row), last = first + static_cast<std::size_t>(cols);
      const Vec3 sum = normals[first] + normals[last];
      normals[first] = normals[last] = sum;
    }
  for (std::size_t k = 0; k < normals.size(); ++k) {
    const float length = glm::length(normals[k]);
    MeshVertex& v = mesh_.vertices[base + k];
    // A vertex whose triangles were all left out has a zero sum, so it points straight up instead
    // of being divided by zero.
    v.normal = length > 1e-12f ? normals[k] / length : Vec3(0, 1, 0);
    v.smooth_normal = v.normal;
  }
}

// v runs from the top pole down and u turns about Y starting at +Z. The direction is stretched by
// the radii before it is rotated, so the radii follow the ellipsoid's own axes. At +Z the u step
// points to +X and the v step to -Y; their cross product is -Z, which is inwards, hence the flip.
void MeshBuilder::ellipsoid(const Vec3& centre, const Vec3& radii, const Paint& paint, int slices, int stacks,
                            const engine::Quat& rotation) {
  grid(
      slices, stacks, true,
      [&](float u, float v) {
        const float theta = 2 * kPi * u, phi = kPi * v;
        const Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
        return centre + rotation * (n * radii);
      },
      [&](float, float) { return paint; }, true);
}

// Needs at least one radius, as radii[0] is read for the first cap; when there are fewer radii
// than points, the last one is repeated.
void MeshBuilder::tube(const std::vector<Vec3>& points, const std::vector<float>& radii, const Paint& paint,
                       int sides, float squash, const Vec3& up_hint) {
  if (points.size() < 2) return;
  const std::size_t n = points.size();
  // A frame at each point: the path's direction, and two axes across it turned along as little as possible.
  std::vector<Vec3> along(n), side(n), up(n);
  for (std::size_t k = 0; k < n; ++k) {
    // Inner points take the direction between their two neighbours, and the ends that of their
    // only segment. Coinciding neighbours fall back to +Z.
    const Vec3 d = points[std::min(k + 1, n - 1)] - points[k == 0 ? 0 : k - 1];
    along[k] = glm::length(d) > 1e-9f ? glm::normalize(d) : Vec3(0, 0, 1);
  }
  // A path along +Z with the default hint gets side = +X and up = +Y, so squash changes its
  // height. A path running along the hint makes this product vanish, and the X axis stands in.
  Vec3 s = glm::cross(up_hint, along[0]);
  if (glm::length(s) < 1e-6f) s = glm::cross(Vec3(1, 0, 0), along[0]);
  side[0] = glm::normalize(s);
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) {
      // Carrying the previous side over, less its part along the new direction, keeps the rings
      // from twisting against each other. Deriving each side from up_hint anew could flip it where
      // the path passes the hint's direction.
      const Vec3 projected = side[k - 1] - along[k] * glm::dot(side[k - 1], along[k]);
      side[k] = glm::length(projected) > 1e-9f ? glm::normalize(projected) : side[k - 1];
    }
    up[k] = glm::cross(along[k], side[k]);
  }
  // Round ends: each end gets a few rings closing onto the axis.
  struct Ring {
    Vec3 centre, side, up;
    float radius;
  };
  std::vector<Ring> rings;
  const int cap = 3;
  // The angle goes 90, 60, 30 degrees: the rings sit 1, 0.87 and 0.5 radii before the first point,
  // with radii of 0, 0.5 and 0.87 of the full one, which traces a half circle.
  for (int c = cap; c >= 1; --c) {
    const float a = 0.5f * kPi * static_cast<float>(c) / cap;
    rings.push_back({points[0] - along[0] * radii[0] * std::sin(a), side[0], up[0], radii[0] * std::cos(a)});
  }
  for (std::size_t k = 0; k < n; ++k)
    rings.push_back({points[k], side[k], up[k], radii[std::min(k, radii.size() - 1)]});
  const float r_end = radii[std::min(n - 1, radii.size() - 1)];
  for (int c = 1; c <= cap; ++c) {
    const float a = 0.5f * kPi * static_cast<float>(c) / cap;
    rings.push_back(
        {points[n - 1] + along[n - 1] * r_end * std::sin(a), side[n - 1], up[n - 1], r_end * std::cos(a)});
  }
  const int last = static_cast<int>(rings.size()) - 1;
  grid(
      sides, last, true,
      [&](float u, float v) {
        // grid() passes v = j / last, so rounding v * last gives back ring j; truncating could
        // land one ring short.
        const Ring& r = rings[static_cast<std::size_t>(std::lround(v * static_cast<float>(last)))];
        const float t = 2 * kPi * u;
        return r.centre + (r.side * std::cos(t) + r.up * std::sin(t) * squash) * r.radius;
      },
      [&](float, float) { return paint; });
}

// The profile must run top to bottom, because the flip assumes v goes downwards; the other order
// would turn the faces inwards. paint_at gets v by point index, not by height: the third of five
// points has v = 0.5 wherever it lies.
void MeshBuilder::lathe(const std::vector<Vec2>& profile, const Paint& paint, int slices,
                        const std::function<Paint(float, float)>& paint_at) {
  if (profile.size() < 2) return;
  const int last = static_cast<int>(profile.size()) - 1;
  grid(
      slices, last, true,
      [&](float u, float v) {
        const Vec2& p = profile[static_cast<std::size_t>(std::lround(v * static_cast<float>(last)))];
        const float t = 2 * kPi * u;
        return Vec3(p.x * std::sin(t), p.y, p.x * std::cos(t));
      },
      [&](float u, float v) { return paint_at ? paint_at(u, v) : paint; }, true);
}

// Caps and sides get vertices of their own, so the edges between them stay sharp: a square makes 4
// + 4 + 16 = 24 vertices. y1 must lie above y0 for the faces to point outwards.
void MeshBuilder::extrude(const std::vector<Vec2>& outline_in, float y0, float y1, const Paint& paint) {
  if (outline_in.size() < 3) return;
  std::vector<Vec2> outline = outline_in;
  // Counter-clockwise with x to the right and z up the page.
  if (signed_area(outline) < 0) std::reverse(outline.begin(), outline.end());
  const std::vector<int> tris = triangulate(outline);
  auto add_vertex = [&](const Vec3& p, const Vec3& n) {
    MeshVertex v;
    v.position = p;
    v.normal = v.smooth_normal = n;
    v.paint = paint;
    mesh_.vertices.push_back(v);
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  };
  // Top (facing +Y) and bottom.
  for (const bool top : {true, false}) {
    const std::size_t base = mesh_.vertices.size();
    for (const Vec2& p : outline) add_vertex({p.x, top ? y1 : y0, p.y}, {0, top ? 1.0f : -1.0f, 0});
    for (std::size_t k = 0; k < tris.size(); k += 3) {
      std::uint16_t a = static_cast<std::uint16_t>(base + static_cast<std::size_t>(tris[k]));
      std::uint16_t b = static_cast<std::uint16_t>(base + static_cast<std::size_t>(tris[k + 1]));
      std::uint16_t c = static_cast<std::uint16_t>(base + static_cast<std::size_t>(tris[k + 2]));
      // (x, z) counter-clockwise read as x right, z up: cross of the 3D edges points to -Y, so turn it for
      // the top.
      if (top) std::swap(b, c);
      mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
  }
  // Sides, one flat quad per edge.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    const Vec2 edge = q - p;
    // A repeated outline point makes an edge without direction, which could not be normalised
    // below.
    if (glm::length(edge) < 1e-9f) continue;
    // For a counter-clockwise outline the outside is to the right of each edge: an edge towards +X
    // gives the normal -Z.
    const Vec3 n = glm::normalize(Vec3(edge.y, 0, -edge.x));
    const std::uint16_t a = add_vertex({p.x, y0, p.y}, n), b = add_vertex({q.x, y0, q.y}, n),
                        c = add_vertex({q.x, y1, q.y}, n), d = add_vertex({p.x, y1, p.y}, n);
    mesh_.indices.insert(mesh_.indices.end(), {a, c, b, a, d, c});
  }
}

void MeshBuilder::torus(const Vec3& centre, const Vec3& axis, float ring, float thickness, const Paint& paint,
                        int segments, int sides) {
  const Vec3 a = glm::normalize(axis);
  // The helper must not be nearly parallel to the axis, or the cross product below would shrink
  // towards zero. The axis itself must not be zero.
  const Vec3 helper = std::abs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 e1 = glm::normalize(glm::cross(helper, a)), e2 = glm::cross(a, e1);
  // u goes round the ring and v round the tube. e1, e2 and a are right-handed, so the u and v
  // steps already cross outwards and no flip is needed.
  grid(
      segments, sides, true,
      [&](float u, float v) {
        const float t = 2 * kPi * u, s = 2 * kPi * v;
        const Vec3 out = e1 * std::cos(t) + e2 * std::sin(t);
        return centre + out * (ring + thickness * std::cos(s)) + a * thickness * std::sin(s);
      },
      [&](float, float) { return paint; });
}

void MeshBuilder::transform(std::size_t from, const engine::Mat4& m) {
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where m
  // itself would tilt them. It needs an m that can be inverted.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (std::size_t k = from; k < mesh_.vertices.size(); ++k) {
    MeshVertex& v = mesh_.vertices[k];
    v.position = Vec3(m * glm::vec4(v.position, 1));
    v.normal = glm::normalize(normals * v.normal);
    v.smooth_normal = v.normal;
    // Only the linear part of m is applied to these two vectors, so moving a part leaves them
    // unchanged.
    v.worn = glm::mat3(m) * v.worn;
    v.untidy = glm::mat3(m) * v.untidy;
  }
  // A scale of (-1, 1, 1) has determinant -1 and lands here. Testing a triangle's first index is
  // enough because a part refers only to its own vertices.
  if (mirrored)  // a mirror turns the winding inside out: turn it back
    for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3)
      if (mesh_.indices[t] >= from) std::swap(mesh_.indices[t + 1], mesh_.indices[t + 2]);
}

// A part that would take the total past 65535 vertices is refused by append(), and the mesh then
// stays as it was.
void MeshBuilder::add(const MeshData& part) {
  mesh_.append(part);
}

// Recomputes the outline normals of every vertex, including those of added parts, then hands the
// mesh over. The builder does not keep its contents.
MeshData MeshBuilder::finish() {
  mesh_.fill_smooth_normals();
  return std::move(mesh_);
}

}  // namespace app::media
