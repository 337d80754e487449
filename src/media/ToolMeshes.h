#pragma once
// The generated meshes of the barber's tools, in metres, working end towards
// +Z and top towards +Y, each with a silhouette of its own: scissor blades
// with their finger rings, a folding razor's handle and blade, an electric
// shaver and its foil head, a comb, a spray can and its cap, a hair dryer and
// a hair clipper. Steel, grips and nozzles are painted on; the material gives
// the tool's own colour.
#include "media/MeshData.h"

namespace app::media {

class ToolMeshes {
 public:
  /// One blade of a pair of scissors, pivot at the origin, with its shank and ring (`left` mirrors it).
  static MeshData scissor_blade(bool left);
  static MeshData razor_handle();
  static MeshData razor_blade();
  static MeshData shaver();
  static MeshData shaver_head();
  static MeshData comb();
  static MeshData spray_can();
  static MeshData spray_cap();
  static MeshData dryer();
  static MeshData clipper();
};

}  // namespace app::media
