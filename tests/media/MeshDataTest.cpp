// The primitive meshes: closed, one unit across, and wound outwards (culling depends on it).
#include <gtest/gtest.h>

#include "media/MeshData.h"

namespace app::media {
namespace {

using engine::Vec3;

// Measures each primitive from its vertices, then walks its triangles to check area and winding.
// Bounds must match the expected extent and be centred on the origin, and each triangle's winding
// is compared with its first vertex's normal.
TEST(MeshDataTest, EveryShapeIsOneUnitAcrossWithOutwardTrianglesAndUnitNormals) {
  struct Case {
    const char* name;
    MeshData mesh;
    Vec3 extent;
  };
  // A capsule is never shorter than its two round ends together, so asking for 0.5 still gives a
  // height of 1.
  const std::vector<Case> cases = {
      {"box", MeshData::box(), {1, 1, 1}},
      {"sphere", MeshData::sphere(), {1, 1, 1}},
      {"cylinder", MeshData::cylinder(), {1, 1, 1}},
      {"capsule", MeshData::capsule(2.5f), {1, 2.5f, 1}},
      {"short capsule", MeshData::capsule(0.5f), {1, 1, 1}},
      {"plane", MeshData::plane(), {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& m = c.mesh;
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
      EXPECT_NEAR(glm::length(v.smooth_normal), 1, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis] - lo[axis], c.extent[axis], 1e-3f);
      // Opposite bounds cancel out when the mesh is centred: -0.5 and 0.5 add up to 0.
      EXPECT_NEAR(hi[axis] + lo[axis], 0, 1e-3f) << "centred";
    }
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
      // The cross product's direction follows the order of the corners, and its length is twice
      // the triangle's area.
      const Vec3 face = glm::cross(b - a, d - a);
      EXPECT_GT(glm::length(face), 1e-6f) << "no triangle without area";
      // Outward: the face normal agrees with the vertex normals (and, for these convex shapes, points away
      // from the centre).
      const Vec3 centroid = (a + b + d) / 3.0f;
      const Vec3 normal = m.vertices[m.indices[i]].normal;
      if (glm::dot(face, normal) <= 0) ++inward;
      // The flat plane is left out: its centroids lie in the plane itself, so the dot product
      // would be 0 and count as inward.
      if (c.extent.y > 0 && glm::dot(face, centroid) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

}  // namespace
}  // namespace app::media
