#pragma once
// The game's icon for a phone's home screen and the browser's install prompt:
// the scissors of the tool icons on an orange disc over the page's dark
// colour, painted at any size. A maskable icon is the same picture full bleed,
// with everything that matters inside the central circle that any launcher's
// mask keeps (40% of the side from the centre).
#include "media/Image.h"

namespace app::media {

class AppIcon {
 public:
  /// The page's background and theme colour, which the icon's ground matches.
  static constexpr Rgba kGround{20, 24, 34, 255};
  /// The disc behind the scissors.
  static constexpr Rgba kDisc{240, 160, 48, 255};
  /// The radius, as a share of the side, inside which a maskable icon keeps all it shows.
  static constexpr float kSafeRadius = 0.4f;

  /// The icon, `size` pixels square: rounded corners left transparent, or full bleed when `maskable`.
  static Image paint(int size, bool maskable);
};

}  // namespace app::media
