#pragma once
// The generated meshes of people, in metres about the head's centre for
// everything worn on the head (see HeadShape) and about the part's own middle
// for the body: the head with its face, brows, nine hair styles, three
// beards, three animal masks, three pairs of glasses with their lenses, the
// torso, a hand and a shoe. Hair and beards carry their worn shape (cut
// short, shaved off) and how they look untidy, for work in progress.
#include "media/MeshData.h"

namespace app::media {

class CharacterMeshes {
 public:
  enum class Hair { Short, Long, Buzz, Mohawk, SidePart, Bob, Bun, Curls, Pixie };
  enum class Beard { Full, Moustache, Goatee };
  enum class Mask { Cat, Dog, Panda };
  enum class Glasses { Round, Aviator, Star };

  /// The skin of the head with eyes, lids, mouth and nostrils; a woman's has lashes and fuller lips.
  static MeshData head(bool female);
  /// Eyebrows, drawn in the hair's material.
  static MeshData brows(bool female);
  static MeshData hair(Hair style);
  static MeshData beard(Beard style);
  static MeshData mask(Mask kind);
  /// The frame (rims, bridge and temples) or the lenses of a pair of glasses.
  static MeshData glasses(Glasses kind, bool lenses);
  static MeshData torso();
  static MeshData hand();
  static MeshData shoe();
};

}  // namespace app::media
