#include "media/SurfaceNets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app::media {

using engine::Vec3;

namespace {

// Corners of a cell as offsets, and its twelve edges as pairs of corners.
constexpr std::array<std::array<int, 3>, 8> kCorners = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
constexpr std::array<std::array<int, 2>, 12> kEdges = {
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

MeshData build_once(const SurfaceNets::Field& field, const Vec3& lo, const Vec3& hi, float cell,
                    bool& overflow) {
  overflow = false;
  // One sample beyond the box on each side, so that a shape touching the box is still closed.
  const Vec3 origin = lo - Vec3(cell);
  const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 3;
  const int ny = static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 3;
  const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / cell)) + 3;
  auto sample_index = [&](int x, int y, int z) { return static_cast<std::size_t>((z * ny + y) * nx + x); };
  std::vector<float> values(static_cast<std::size_t>(nx) * ny * nz);
  std::vector<std::uint8_t> known(values.size(), 0);
  auto sample = [&](int x, int y, int z) {
    const std::size_t i = sample_index(x, y, z);
    if (known[i] == 1) return values[i];
    const bool border = x == 0 || y == 0 || z == 0 || x == nx - 1 || y == ny - 1 || z == nz - 1;
    const float v = field(origin + Vec3(x, y, z) * cell);
    values[i] = border ? std::max(v, cell) : v;
    known[i] = 1;
    return values[i];
  };
  // The field is sampled finely only near the surface: blocks of kBlock cells whose corners are all far
  // from it, on the same side, keep a coarse value (only the sign of a sample away from the surface counts).
  constexpr int kBlock = 4;
  const float margin = 1.5f * 1.7321f * kBlock * cell;
  for (int bz = 0; bz < nz - 1; bz += kBlock)
    for (int by = 0; by < ny - 1; by += kBlock)
      for (int bx = 0; bx < nx - 1; bx += kBlock) {
        const int ex = std::min(bx + kBlock, nx - 1), ey = std::min(by + kBlock, ny - 1),
                  ez = std::min(bz + kBlock, nz - 1);
        bool near = false;
        const float first = sample(bx, by, bz);
        for (int c = 0; c < 8 && !near; ++c) {
          const float v = sample(c & 1 ? ex : bx, c & 2 ? ey : by, c & 4 ? ez : bz);
          near = std::abs(v) < margin || (v < 0) != (first < 0);
        }
        for (int z = bz; z <= ez; ++z)
          for (int y = by; y <= ey; ++y)
            for (int x = bx; x <= ex; ++x) {
              if (near) {
                sample(x, y, z);
              } else if (const std::size_t i = sample_index(x, y, z); !known[i]) {
                values[i] = first < 0 ? -margin : margin;
                known[i] = 2;  // coarse: computed after all if a neighbouring block is near
              }
            }
      }
  MeshData mesh;
  std::vector<int> vertex_of(static_cast<std::size_t>(nx) * ny * nz, -1);  // by the cell's lowest corner
  for (int z = 0; z + 1 < nz; ++z)
    for (int y = 0; y + 1 < ny; ++y)
      for (int x = 0; x + 1 < nx; ++x) {
        std::array<float, 8> v{};
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          v[static_cast<std::size_t>(c)] = values[sample_index(x + kCorners[static_cast<std::size_t>(c)][0],
                                                               y + kCorners[static_cast<std::size_t>(c)][1],
                                                               z + kCorners[static_cast<std::size_t>(c)][2])];
          if (v[static_cast<std::size_t>(c)] < 0) ++inside;
        }
        if (inside == 0 || inside == 8) continue;
        Vec3 sum(0);
        int crossings = 0;
        for (const auto& e : kEdges) {
          const float a = v[static_cast<std::size_t>(e[0])], b = v[static_cast<std::size_t>(e[1])];
          if ((a < 0) == (b < 0)) continue;
          const float t = a / (a - b);
          const auto& ca = kCorners[static_cast<std::size_t>(e[0])];
          const auto& cb = kCorners[static_cast<std::size_t>(e[1])];
          sum += Vec3(ca[0], ca[1], ca[2]) + (Vec3(cb[0], cb[1], cb[2]) - Vec3(ca[0], ca[1], ca[2])) * t;
          ++crossings;
        }
        if (mesh.vertices.size() >= 65535) {
          overflow = true;
          return {};
        }
        MeshVertex vertex;
        vertex.position = origin + (Vec3(x, y, z) + sum / static_cast<float>(crossings)) * cell;
        vertex_of[sample_index(x, y, z)] = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back(vertex);
      }

  // A quad across each cut edge, joining the four cells around it, facing from inside to outside.
  auto quad = [&](int a, int b, int c, int d, bool inside_first) {
    if (a < 0 || b < 0 || c < 0 || d < 0) return;
    if (!inside_first) std::swap(b, d);
    const Vec3 pa = mesh.vertices[static_cast<std::size_t>(a)].position,
               pb = mesh.vertices[static_cast<std::size_t>(b)].position,
               pc = mesh.vertices[static_cast<std::size_t>(c)].position,
               pd = mesh.vertices[static_cast<std::size_t>(d)].position;
    auto u16 = [](int i) { return static_cast<std::uint16_t>(i); };
    // Split along the shorter diagonal.
    if (glm::length(pa - pc) <= glm::length(pb - pd))
      mesh.indices.insert(mesh.indices.end(), {u16(a), u16(b), u16(c), u16(a), u16(c), u16(d)});
    else
      mesh.indices.insert(mesh.indices.end(), {u16(a), u16(b), u16(d), u16(b), u16(c), u16(d)});
  };
  auto cell_vertex = [&](int x, int y, int z) {
    if (x < 0 || y < 0 || z < 0) return -1;
    return vertex_of[sample_index(x, y, z)];
  };
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const bool in = values[sample_index(x, y, z)] < 0;
        // Along x: the cells around the edge lie in the (y, z) plane; y then z turns about +x.
        if (x + 1 < nx && in != (values[sample_index(x + 1, y, z)] < 0))
          quad(cell_vertex(x, y - 1, z - 1), cell_vertex(x, y, z - 1), cell_vertex(x, y, z),
               cell_vertex(x, y - 1, z), in);
        // Along y: z then x turns about +y.
        if (y + 1 < ny && in != (values[sample_index(x, y + 1, z)] < 0))
          quad(cell_vertex(x - 1, y, z - 1), cell_vertex(x - 1, y, z), cell_vertex(x, y, z),
               cell_vertex(x, y, z - 1), in);
        // Along z: x then y turns about +z.
        if (z + 1 < nz && in != (values[sample_index(x, y, z + 1)] < 0))
          quad(cell_vertex(x - 1, y - 1, z), cell_vertex(x, y - 1, z), cell_vertex(x, y, z),
               cell_vertex(x - 1, y, z), in);
      }

  const float h = cell * 0.5f;
  for (MeshVertex& vertex : mesh.vertices) {
    const Vec3& p = vertex.position;
    const Vec3 g{field(p + Vec3(h, 0, 0)) - field(p - Vec3(h, 0, 0)),
                 field(p + Vec3(0, h, 0)) - field(p - Vec3(0, h, 0)),
                 field(p + Vec3(0, 0, h)) - field(p - Vec3(0, 0, h))};
    const float length = glm::length(g);
    vertex.normal = vertex.smooth_normal = length > 1e-12f ? g / length : Vec3(0, 1, 0);
  }
  return mesh;
}

}  // namespace

MeshData SurfaceNets::build(const Field& field, const Vec3& lo, const Vec3& hi, float cell) {
  for (int attempt = 0; attempt < 6; ++attempt, cell *= 1.3f) {
    bool overflow = false;
    MeshData mesh = build_once(field, lo, hi, cell, overflow);
    if (!overflow) return mesh;
  }
  return {};
}

}  // namespace app::media
