#pragma once
// Triangle meshes of the primitive shapes, built on the CPU. Every shape is
// centred on its object and one unit across in each axis before the
// renderer's size scales it. Triangles wind counter-clockwise seen from
// outside (in a right-handed reading of the axes).
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace app::media {

struct MeshVertex {
  /// Position and face normal in the shape's own space.
  engine::Vec3 position;
  engine::Vec3 normal;
  /// The average normal of every vertex at this position: outlines push the
  /// hull out along it, so hard edges do not open gaps in the silhouette.
  engine::Vec3 smooth_normal;
  /// The colour drawn is mix(material * paint.rgb, paint.rgb, paint.a): white with alpha 0 keeps the
  /// material's colour, a tint darkens it (lips on skin), alpha 1 paints a fixed colour (the white of an
  /// eye, a steel blade on a coloured handle).
  engine::Colour paint{1, 1, 1, 0};
  /// Where the vertex goes when the object is fully worn (hair cut short, a beard shaved off), and the
  /// wear (0..1) at which it starts to move, so that work shows as strokes rather than a uniform shrink.
  engine::Vec3 worn{0, 0, 0};
  float worn_from = 0;
  /// How far untidy hair sticks out of place; combing brings it back.
  engine::Vec3 untidy{0, 0, 0};
};

struct MeshData {
  /// Vertices and triangles (three indices each).
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  /// A cube with a flat normal per face, each face split into `cells` x `cells` quads.
  static MeshData box(int cells = 1);
  /// Up to 32 slices and 16 stacks; fewer are clamped to a usable minimum.
  static MeshData sphere(int slices = 24, int stacks = 16);
  /// Axis along Y, with flat caps.
  static MeshData cylinder(int slices = 24);
  /// Axis along Y; `height` is the full height for a diameter of one (at least one: a sphere).
  static MeshData capsule(float height, int slices = 24, int stacks = 8);
  /// A square in the XZ plane facing up, split into `cells` x `cells` quads.
  static MeshData plane(int cells = 1);

  /// Appends another mesh (its indices shifted); false, with nothing added, when the vertices would not
  /// fit 16-bit indices.
  bool append(const MeshData& other);
  /// Sets smooth_normal from the positions shared between vertices (after building a mesh by hand).
  void fill_smooth_normals();

 private:
  void add_quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
  /// A quad of a band between rings, from `a` on the upper ring and `b` below it.
  void add_band_quad(std::uint16_t a, std::uint16_t b, bool top_pole, bool bottom_pole);
  /// A flat square face of cells x cells quads, one unit across along u and v about `centre`.
  void add_grid(const engine::Vec3& centre, const engine::Vec3& u, const engine::Vec3& v,
                const engine::Vec3& normal, int cells);
};

}  // namespace app::media
