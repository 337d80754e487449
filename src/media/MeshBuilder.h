#pragma once
// Builds meshes out of parametric parts: grids over a function of (u, v),
// ellipsoids, tubes along a path, shapes turned about an axis and flat
// outlines given a thickness. Every part is wound outwards (cross(b - a, c - a)
// points out of the part) and lit with normals averaged over its own faces, so
// a part is smooth and the seam between two parts stays sharp.
#include <functional>
#include <vector>

#include "media/MeshData.h"

namespace app::media {

class MeshBuilder {
 public:
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;
  using Paint = engine::Colour;
  /// The paint that keeps the material's colour.
  static constexpr Paint kMaterial{1, 1, 1, 0};
  /// A fixed colour, whatever the material.
  static constexpr Paint fixed(float r, float g, float b) { return {r, g, b, 1}; }
  /// The material's colour darkened or tinted channel by channel.
  static constexpr Paint tint(float r, float g, float b) { return {r, g, b, 0}; }

  /// A surface of `cols` x `rows` quads through `at(u, v)` for u, v in 0..1, wrapping in u when `closed_u`;
  /// cross(d/du, d/dv) must point outwards (`flip` turns it round). Quads that collapse to a point or a line
  /// (at a pole) are left out.
  void grid(int cols, int rows, bool closed_u, const std::function<Vec3(float, float)>& at,
            const std::function<Paint(float, float)>& paint, bool flip = false);
  /// An ellipsoid about `centre` with the radii along its own axes, turned by `rotation`.
  void ellipsoid(const Vec3& centre, const Vec3& radii, const Paint& paint, int slices = 16, int stacks = 10,
                 const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  /// A tube through `points` with a radius at each point (across by `squash` in the path's second axis),
  /// closed with round ends.
  void tube(const std::vector<Vec3>& points, const std::vector<float>& radii, const Paint& paint,
            int sides = 8, float squash = 1, const Vec3& up_hint = Vec3(0, 1, 0));
  /// A solid turned about the Y axis through `profile` points (radius, height), top to bottom; a radius of
  /// zero closes the solid at that end.
  void lathe(const std::vector<Vec2>& profile, const Paint& paint, int slices = 20,
             const std::function<Paint(float, float)>& paint_at = nullptr);
  /// A flat outline in the XZ plane (counter-clockwise seen from above), from `y0` up to `y1`.
  void extrude(const std::vector<Vec2>& outline, float y0, float y1, const Paint& paint);
  /// A ring about `axis` through `centre`: radius `ring` to the middle of the tube, tube radius `thickness`.
  void torus(const Vec3& centre, const Vec3& axis, float ring, float thickness, const Paint& paint,
             int segments = 20, int sides = 8);

  /// Moves, turns and scales every vertex added since `mark()` by `m` (normals follow).
  std::size_t mark() const { return mesh_.vertices.size(); }
  void transform(std::size_t from, const engine::Mat4& m);
  /// Appends a finished mesh (a surface-nets part, say).
  void add(const MeshData& part);

  /// The mesh, with its outline normals filled in.
  MeshData finish();

 private:
  MeshData mesh_;
};

}  // namespace app::media
