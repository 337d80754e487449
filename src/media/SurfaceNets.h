#pragma once
// Turns a distance field (negative inside) into a smooth closed mesh: one
// vertex in every grid cell the surface crosses, at the mean of its edge
// crossings, and one quad across every grid edge the surface cuts. Organic
// shapes (heads, hair, beards, masks) are written as fields because they are
// easy to blend and to offset: hair is the head's own field pushed outwards,
// so it follows the head wherever the head goes.
#include <functional>

#include "media/MeshData.h"

namespace app::media {

class SurfaceNets {
 public:
  using Field = std::function<float(const engine::Vec3&)>;
  /// The surface of `field` inside the box `lo`..`hi`, sampled every `cell` units (the cell grows when the
  /// surface would need more vertices than 16-bit indices hold). Normals follow the field's gradient;
  /// vertices get the material's paint.
  static MeshData build(const Field& field, const engine::Vec3& lo, const engine::Vec3& hi, float cell);
};

}  // namespace app::media
