#pragma once
// Reading back what was drawn: for --screenshot and for tests that check
// pixels of a rendered frame.
#include "media/Image.h"

namespace app::media {

/// The current framebuffer's pixels, top row first (GL reads bottom up).
Image capture_frame(int width, int height);

}  // namespace app::media
