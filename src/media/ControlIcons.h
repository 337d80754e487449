#pragma once
// The icons of the game's on-screen controls, painted by code: punch, use,
// pick, throw, chair up and down, turn the stand either way, restart, music
// off, the aim mark, and quit and stay for the answers to quitting. White shapes with a soft shadow, so that
// they read on any coloured button face.
#include "media/Image.h"
#include "media/PictureLibrary.h"

namespace app::media {

class ControlIcons {
 public:
  /// Whether the kind is one of these icons.
  static bool paints(PictureLibrary::Kind kind);
  /// The icon, `size` pixels square; an empty image for a kind that is not a control icon.
  static Image paint(PictureLibrary::Kind kind, int size = 256);
};

}  // namespace app::media
