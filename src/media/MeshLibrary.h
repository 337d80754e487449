#pragma once
// The generated meshes scene data can name in a Renderer's `mesh` field
// ("head", "hair mohawk", "tool comb"), each built once on first use and kept
// for the life of the process, so that every GL context and every frame
// shares the same vertices.
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/MeshData.h"

namespace app::media {

class MeshLibrary {
 public:
  /// The id of a mesh name (1 and up), or 0 when no mesh has that name.
  static std::uint16_t id_of(std::string_view name);
  /// The mesh of an id, built on first use; an unknown id gives an empty mesh.
  static const MeshData& mesh(std::uint16_t id);
  /// Every name, in id order.
  static std::vector<std::string_view> names();
};

}  // namespace app::media
