#pragma once
// Reading back what was drawn: for --screenshot and for tests that check
// pixels of a rendered frame.
#include "app/desktop/Image.h"

namespace app::desktop {

/// The current framebuffer's pixels, top row first (GL reads bottom up).
Image capture_frame(int width, int height);

}  // namespace app::desktop
