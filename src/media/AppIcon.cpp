#include "media/AppIcon.h"

#include <numbers>

namespace app::media {

Image AppIcon::paint(int size, bool maskable) {
  const float s = static_cast<float>(size);
  Image im(size, size, {0, 0, 0, 0});
  if (maskable)
    im.fill(kGround);
  else
    im.fill_rounded_rect(0, 0, s, s, 0.22f * s, kGround);
  const float c = s * 0.5f;
  // The disc, and the scissors within it, shrink on a maskable icon to stay inside its safe circle.
  const float disc = (maskable ? 0.36f : 0.42f) * s;
  im.fill_ellipse(c, c, disc, disc, kDisc);
  // The tool icon's scissors (drawn on a 128-pixel square, centred on (64, 70)) scaled onto the disc.
  const float k = disc * 1.3f / 128;
  const auto x = [&](float v) { return c + (v - 64) * k; };
  const auto y = [&](float v) { return c + (v - 70) * k; };
  const Rgba steel{235, 238, 244, 255}, dark{50, 55, 65, 255}, red{190, 40, 40, 255};
  im.line(x(30), y(100), x(96), y(22), 9 * k, steel);
  im.line(x(98), y(100), x(32), y(22), 9 * k, steel);
  for (const float ring : {30.0f, 98.0f})
    im.stroke_arc(x(ring), y(104), 14 * k, 0, 2 * std::numbers::pi_v<float>, 7 * k, red);
  im.fill_ellipse(x(64), y(62), 5 * k, 5 * k, dark);
  return im;
}

}  // namespace app::media
