#include "media/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::media {

namespace {

const Rgba kWhite{255, 255, 255, 255};
const Rgba kGold{232, 184, 74, 255};
const Rgba kNavy{30, 43, 69, 255};
const Rgba kRed{200, 55, 50, 255};
const Rgba kBlue{40, 90, 170, 255};

/// Text with a soft dark shadow under it, so that it stands off the board.
void shadowed_text(Image& im, const Font& font, std::string_view text, float x, float baseline, float px,
                   Rgba colour) {
  font.draw(im, text, x + px * 0.04f, baseline + px * 0.05f, px, {0, 0, 0, 110});
  font.draw(im, text, x, baseline, px, colour);
}

/// A barber pole standing in the box (x0, y0)-(x1, y1): caps, a glass cylinder with red and blue spirals,
/// and light from the left.
void barber_pole(Image& im, float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, cap = w * 0.32f;
  const float top = y0 + cap * 1.6f, bottom = y1 - cap;
  im.fill_ellipse((x0 + x1) / 2, y0 + cap * 0.55f, cap * 0.55f, cap * 0.55f, kGold);  // the ball on top
  im.fill_rounded_rect(x0 - w * 0.08f, top - cap * 0.7f, x1 + w * 0.08f, top + 2, cap * 0.3f, kGold);
  im.fill_rect(x0, top, x1, bottom, kWhite);
  // Stripes as parallelograms across the cylinder, clamped to its height.
  const float slope = w * 0.9f, band = w * 0.38f, step = band * 2.6f;
  int k = 0;
  for (float y = top - slope; y < bottom + slope; y += step, ++k) {
    auto clamp_y = [&](float v) { return std::clamp(v, top, bottom); };
    const Rgba c = k % 2 ? kBlue : kRed;
    im.fill_polygon({{x0, clamp_y(y + slope)},
                     {x1, clamp_y(y)},
                     {x1, clamp_y(y + band)},
                     {x0, clamp_y(y + slope + band)}},
                    c);
  }
  im.fill_rect(x0, top, x0 + w * 0.18f, bottom, {255, 255, 255, 90});  // light on the glass
  im.fill_rect(x1 - w * 0.22f, top, x1, bottom, {0, 0, 0, 60});        // and its shaded side
  im.fill_rounded_rect(x0 - w * 0.08f, bottom - 2, x1 + w * 0.08f, y1, cap * 0.3f, kGold);
}

/// Open scissors, blades up and their rings at the bottom, `s` pixels tall.
void scissors(Image& im, float cx, float cy, float s, Rgba steel, Rgba rings) {
  const float h = s / 2;
  for (float side : {-1.0f, 1.0f}) {
    // A blade: wide at the pivot, tapering to its point on the other side of the middle.
    const engine::Vec2 pivot{cx, cy}, tip{cx - side * h * 0.55f, cy - h};
    const engine::Vec2 heel{cx + side * h * 0.2f, cy + h * 0.25f};
    im.fill_polygon({{heel.x - s * 0.05f, heel.y}, {heel.x + s * 0.05f, heel.y}, tip}, steel);
    im.line(pivot.x, pivot.y, tip.x, tip.y, s * 0.012f, steel.shade(0.7f));  // the cutting edge
    // The shank down to its ring.
    const float rx = cx + side * h * 0.55f, ry = cy + h * 0.62f, r = s * 0.15f;
    im.line(heel.x, heel.y, rx - side * r * 0.3f, ry - r * 0.7f, s * 0.07f, rings);
    im.fill_ellipse(rx, ry, r, r, rings);
    for (int y = static_cast<int>(ry - r); y <= static_cast<int>(ry + r) + 1; ++y)
      for (int x = static_cast<int>(rx - r); x <= static_cast<int>(rx + r) + 1; ++x)
        if (std::hypot(static_cast<float>(x) + 0.5f - rx, static_cast<float>(y) + 0.5f - ry) < r * 0.55f)
          im.set(x, y, {0, 0, 0, 0});
  }
  im.fill_ellipse(cx, cy, s * 0.05f, s * 0.05f, {90, 90, 100, 255});
}

}  // namespace

Image MenuPictures::title(const Font* font) {
  Image im(1024, 512, {0, 0, 0, 0});
  im.fill_rounded_rect(8, 40, 1016, 480, 70, {0, 0, 0, 90});  // a shadow under the board
  im.fill_rounded_rect(0, 28, 1016, 466, 70, kGold);
  im.fill_rounded_rect(14, 42, 1002, 452, 58, kNavy);
  // Light falls on the board from above: lighter at the top, fading to the navy halfway down.
  for (int y = 42; y < 260; ++y) {
    const float light = 0.16f * (1 - static_cast<float>(y - 42) / 218);
    for (int x = 14; x < 1002; ++x)
      if (im.at(x, y) == kNavy) im.blend(x, y, kWhite, light);
  }
  barber_pole(im, 80, 60, 170, 436);
  scissors(im, 880, 240, 220, {225, 229, 236, 255}, kRed);
  if (font) {
    shadowed_text(im, *font, "Barber", 220, 235, 170, kWhite);
    shadowed_text(im, *font, "Shop", 230, 410, 170, kGold);
  }
  return im;
}

Image MenuPictures::backdrop() {
  const int w = 640, h = 360;
  Image im(w, h, {0, 0, 0, 255});
  const Rgba top{46, 64, 100, 255}, bottom{18, 26, 44, 255};
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / (h - 1);
    auto mix = [&](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
    im.fill_rect(0, static_cast<float>(y), w, static_cast<float>(y + 1),
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
  }
  // Wide diagonal bands, as on a barber's pole, barely lighter than the wall.
  for (int i = -8; i < 16; ++i) {
    const float x = static_cast<float>(i) * 80;
    im.fill_polygon(
        {{x, 0}, {x + 36, 0}, {x + 36 + 200, static_cast<float>(h)}, {x + 200, static_cast<float>(h)}},
        {255, 255, 255, 10});
  }
  // A vignette: the corners darker than the middle.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) - w / 2.0f) / (w / 2.0f);
      const float dy = (static_cast<float>(y) - h / 2.0f) / (h / 2.0f);
      const float dark = std::clamp((dx * dx + dy * dy - 0.35f) * 0.35f, 0.0f, 0.45f);
      im.blend(x, y, {0, 0, 0, 255}, dark);
    }
  return im;
}

Image MenuPictures::toggle(bool on, const Font* font) {
  Image im(256, 128, {0, 0, 0, 0});
  const Rgba track = on ? Rgba{76, 175, 80, 255} : Rgba{150, 158, 168, 255};
  im.fill_rounded_rect(6, 20, 250, 114, 47, track.shade(0.8f));  // the lip under the track
  im.fill_rounded_rect(6, 14, 250, 108, 47, track);
  const float knob_x = on ? 197.0f : 59.0f;
  im.fill_ellipse(knob_x + 2, 65, 44, 44, {0, 0, 0, 70});
  im.fill_ellipse(knob_x, 61, 44, 44, kWhite);
  if (font) {
    const char* word = on ? "ON" : "OFF";
    const float px = 44, width = font->measure(word, px);
    const float centre = on ? 86.0f : 170.0f;
    font->draw(im, word, centre - width / 2, 61 + px * 0.36f, px, kWhite);
  }
  return im;
}

Image MenuPictures::vibration() {
  Image im(128, 128, {0, 0, 0, 0});
  im.fill_rounded_rect(42, 14, 86, 114, 10, kWhite);
  for (int y = 26; y < 96; ++y)
    for (int x = 49; x < 79; ++x) im.set(x, y, {0, 0, 0, 0});  // the screen
  im.fill_ellipse(64, 105, 4, 4, {0, 0, 0, 0});
  for (float side : {-1.0f, 1.0f}) {
    const float x = 64 + side * 38;
    const std::vector<float> ys{34, 48, 62, 76, 90};
    for (std::size_t i = 0; i + 1 < ys.size(); ++i)
      im.line(x + side * (i % 2 ? 6.0f : -2.0f), ys[i], x + side * (i % 2 ? -2.0f : 6.0f), ys[i + 1], 6,
              kWhite);
  }
  return im;
}

Image MenuPictures::check_box(bool ticked) {
  Image im(128, 128, {0, 0, 0, 0});
  im.fill_rounded_rect(8, 8, 120, 120, 22, {70, 80, 95, 255});
  im.fill_rounded_rect(18, 18, 110, 110, 14, ticked ? Rgba{76, 175, 80, 255} : kWhite);
  if (ticked) {
    im.line(36, 66, 56, 88, 14, kWhite);
    im.line(56, 88, 94, 40, 14, kWhite);
  }
  return im;
}

}  // namespace app::media
