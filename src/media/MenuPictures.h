#pragma once
// The pictures of the menus and the first-launch scene, painted by code: the
// game's title board, the backdrop behind the menus, the on/off switches of
// the settings, the vibration icon and the consent panel's tick box.
#include "media/Font.h"
#include "media/Image.h"

namespace app::media {

class MenuPictures {
 public:
  /// The title board: a barber pole, "Barber Shop" in two lines, scissors; 1024x512. `font` may be null
  /// (the board is painted without its words).
  static Image title(const Font* font);
  /// A dark blue wall with soft stripes and a vignette, to be stretched over the whole screen; 640x360.
  static Image backdrop();
  /// A pill switch with its knob to the right (on, green) or the left (off, grey); 256x128.
  static Image toggle(bool on, const Font* font);
  /// A phone between two zigzags, white, to be tinted; 128x128.
  static Image vibration();
  /// An empty tick box, or one ticked in green; 128x128.
  static Image check_box(bool ticked);
};

}  // namespace app::media
