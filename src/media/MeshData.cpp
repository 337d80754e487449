/*
 * Generates basic shapes centred on the origin, one unit across, as vertices and 16-bit triangle
 * indices, and joins meshes together. Flat faces come from add_grid(), while the sphere and
 * capsule stack rings of vertices that add_band_quad() connects. Vertices are repeated at seams
 * and hard edges so that each copy can keep its own lighting normal. fill_smooth_normals() then
 * gives copies at the same place one common outline normal, so it has to run after all vertices
 * are in; the plane sets its outline normals itself.
 */
#include "media/MeshData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace app::media {

using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The corners go round the quad, counter-clockwise seen from the outside; both triangles share the
// diagonal a to c.
void MeshData::add_quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  indices.insert(indices.end(), {a, b, c, a, c, d});
}

void MeshData::fill_smooth_normals() {
  // Positions are welded on a fine grid; the shapes are small, so a map is quick enough.
  std::map<std::tuple<int, int, int>, Vec3> sums;
  // Rounding to steps of 1/4096 lets copies that differ by float error, such as angle 0 and 2 pi
  // at a seam, fall on the same key. A coordinate of 0.5 becomes 2048.
  auto key = [](const Vec3& p) {
    return std::make_tuple(static_cast<int>(std::lround(p.x * 4096)),
                           static_cast<int>(std::lround(p.y * 4096)),
                           static_cast<int>(std::lround(p.z * 4096)));
  };
  for (const MeshVertex& v : vertices) sums[key(v.position)] += v.normal;
  for (MeshVertex& v : vertices) {
    const Vec3 sum = sums[key(v.position)];
    const float length = glm::length(sum);
    // At a box corner the three face normals add up to (1, 1, 1), giving about 0.58 on each axis.
    // Normals that cancel out leave no direction, so the vertex keeps its own.
    v.smooth_normal = length > 1e-6f ? sum / length : v.normal;
  }
}

MeshData MeshData::box(int cells) {
  MeshData m;
  // Each face: its normal and two in-plane axes u, v with u x v = normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Each face sits half a unit from the centre and has its own vertices, which keeps the lighting
  // flat up to the edges.
  for (const auto& f : faces) m.add_grid(f[0] * 0.5f, f[1], f[2], f[0], std::clamp(cells, 1, 16));
  m.fill_smooth_normals();
  return m;
}

// Appends a flat patch spanning u and v around `centre`. u x v must equal the normal, or the quads
// face the wrong way, and cells must be at least 1 because it divides the steps.
void MeshData::add_grid(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& normal, int cells) {
  const auto base = static_cast<std::uint16_t>(vertices.size());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float su = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
      const float sv = static_cast<float>(j) / static_cast<float>(cells) - 0.5f;
      vertices.push_back({centre + u * su + v * sv, normal, normal});
    }
  const int row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // With cells = 2 a row has 3 vertices, so the first quad is base + 0, 1, 4, 3.
      const auto a = static_cast<std::uint16_t>(base + j * row + i);
      add_quad(a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1 + row),
               static_cast<std::uint16_t>(a + row));
    }
}

// The column at j = slices repeats the one at j = 0, so a ring holds slices + 1 vertices. The unit
// direction n serves as the normal, and half of it as the position.
MeshData MeshData::sphere(int slices, int stacks) {
  slices = std::clamp(slices, 6, 32);
  stacks = std::clamp(stacks, 4, 16);
  MeshData m;
  for (int i = 0; i <= stacks; ++i) {
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);  // 0 at the top
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.vertices.push_back({n * 0.5f, n, n});
    }
  }
  const int row = slices + 1;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      const auto a = static_cast<std::uint16_t>(i * row + j);
      const auto b = static_cast<std::uint16_t>(a + row);
      // Going down (b) and round (+1) gives an outward face in this order.
      m.add_band_quad(a, b, i == 0, i == stacks - 1);
    }
  m.fill_smooth_normals();
  return m;
}

// The wall and the two discs have separate vertices, so the rim is lit sharply, while its outline
// normal leans halfway between wall and disc.
MeshData MeshData::cylinder(int slices) {
  slices = std::clamp(slices, 6, 64);
  MeshData m;
  for (int j = 0; j <= slices; ++j) {
    const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
    const Vec3 n{std::cos(theta), 0, std::sin(theta)};
    m.vertices.push_back({n * 0.5f + Vec3(0, 0.5f, 0), n, n});
    m.vertices.push_back({n * 0.5f - Vec3(0, 0.5f, 0), n, n});
  }
  for (int j = 0; j < slices; ++j) {
    // Wall vertices alternate between top and bottom: column j has its top at 2j and its bottom at
    // 2j + 1, so top + 2 is the next column's top.
    const auto top = static_cast<std::uint16_t>(j * 2);
    m.add_quad(top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3),
               static_cast<std::uint16_t>(top + 1));
  }
  for (const float side : {1.f, -1.f}) {
    const Vec3 n{0, side, 0};
    const auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({n * 0.5f, n, n});
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      m.vertices.push_back({Vec3(std::cos(theta) * 0.5f, side * 0.5f, std::sin(theta) * 0.5f), n, n});
    }
    for (int j = 0; j < slices; ++j) {
      const auto a = static_cast<std::uint16_t>(centre + 1 + j);
      const auto b = static_cast<std::uint16_t>(a + 1);
      // Increasing angle turns from +X towards +Z, which is clockwise seen from above, so the top
      // disc takes b before a to face up and the bottom one the reverse.
      if (side > 0)
        m.indices.insert(m.indices.end(), {centre, b, a});
      else
        m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  m.fill_smooth_normals();
  return m;
}

// `height` is the whole length including both round ends. A height of 2 leaves half_body = 0.5, so
// the tips lie at +1 and -1; heights of 1 or less give a sphere.
MeshData MeshData::capsule(float height, int slices, int stacks) {
  slices = std::clamp(slices, 6, 32);
  stacks = std::clamp(stacks, 2, 16);
  const float half_body = std::max(0.0f, height - 1) * 0.5f;  // half the straight part
  MeshData m;
  // Rings from the top pole to the bottom pole; the equator is doubled so the straight part has its own
  // quads.
  std::vector<std::pair<float, float>> rings;  // (phi, y offset)
  for (int i = 0; i <= stacks; ++i)
    rings.emplace_back(0.5f * kPi * static_cast<float>(i) / static_cast<float>(stacks), half_body);
  for (int i = 0; i <= stacks; ++i)
    rings.emplace_back(0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(stacks),
                       -half_body);
  for (const auto& [phi, offset] : rings)
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.vertices.push_back({n * 0.5f + Vec3(0, offset, 0), n, n});
    }
  const int row = slices + 1;
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    // Rings 0 to stacks form the upper half, so the band after ring `stacks` joins the two
    // equators. Without a straight part these coincide and the band would have no area.
    if (half_body <= 0 && i == static_cast<std::size_t>(stacks)) continue;  // no straight part: a sphere
    for (int j = 0; j < slices; ++j) {
      const auto a = static_cast<std::uint16_t>(static_cast<int>(i) * row + j);
      const auto b = static_cast<std::uint16_t>(a + row);
      m.add_band_quad(a, b, i == 0, i + 2 == rings.size());
    }
  }
  m.fill_smooth_normals();
  return m;
}

// a and b are vertices of the same column on the upper and the lower ring, and the next column
// follows at + 1. A band flagged as both poles would add nothing, so callers need at least two
// bands.
void MeshData::add_band_quad(std::uint16_t a, std::uint16_t b, bool top_pole, bool bottom_pole) {
  // At a pole one edge of the quad has collapsed to a point: only its other triangle has area.
  const auto a1 = static_cast<std::uint16_t>(a + 1), b1 = static_cast<std::uint16_t>(b + 1);
  if (!top_pole) indices.insert(indices.end(), {a, a1, b1});
  if (!bottom_pole) indices.insert(indices.end(), {a, b1, b});
}

// Returns false and changes nothing when the joined mesh would exceed 65535 vertices, the limit
// that keeps the shifted indices within 16 bits.
bool MeshData::append(const MeshData& other) {
  if (vertices.size() + other.vertices.size() > 65535) return false;
  // Must be read before the insert: with 100 vertices already here, the other mesh's index 3
  // becomes 103.
  const auto base = static_cast<std::uint16_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint16_t i : other.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
  return true;
}

MeshData MeshData::plane(int cells) {
  MeshData m;
  const Vec3 n{0, 1, 0};
  // X crossed with -Z gives +Y, so the square faces up.
  m.add_grid(Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, -1), n, std::clamp(cells, 1, 16));
  // A flat square has no silhouette normal of its own: push its rim outward in the plane instead.
  for (MeshVertex& v : m.vertices) {
    // The corner (0.5, 0, 0.5) gets about (0.71, 0, 0.71). An even cell count puts a vertex at the
    // very centre, which has no outward direction and keeps the upward normal.
    const float length = glm::length(v.position);
    v.smooth_normal = length > 1e-6f ? v.position / length : n;
  }
  return m;
}

}  // namespace app::media
