/*
 * Paints shapes into an RGBA byte buffer on the CPU. Each soft-edged shape gives paint() a
 * bounding box and a function for the coverage at a point, which turns a signed distance into
 * coverage through edge(). paint() clips the box to the picture and passes covered pixels to
 * blend(), which lays the colour over what is already there, while fill() overwrites pixels
 * outright.
 */
#include "media/Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace app::media {

using engine::Vec2;

namespace {

std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Coverage of a pixel whose centre lies `distance` outside a shape's edge.
float edge(float distance) {
  // The edge itself gives 0.5, half a pixel inside gives 1 and half a pixel outside gives 0, so
  // the ramp is one pixel wide.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

Rgba Rgba::from(const engine::Colour& c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Rgba Rgba::shade(float factor) const {
  auto s = [&](std::uint8_t v) {
    // Brightening stops at white: 200 scaled by 1.5 is 300 and becomes 255. The limits are long
    // because lround returns long.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
  };
  return {s(r), s(g), s(b), a};
}

// A negative size counts as 0. The buffer's length reads width_ and height_, so they must stay
// declared before bytes_.
Image::Image(int width, int height, Rgba fill_colour)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
  fill(fill_colour);
}

Rgba Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void Image::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  bytes_[i] = c.r;
  bytes_[i + 1] = c.g;
  bytes_[i + 2] = c.b;
  bytes_[i + 3] = c.a;
}

void Image::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(coverage, 0.0f, 1.0f) * (c.a / 255.0f);
  if (a <= 0) return;
  const Rgba d = at(x, y);
  const float da = d.a / 255.0f;
  // Source-over for straight alpha: colours are weighted by alpha, then divided by the resulting
  // alpha. White at half coverage over opaque black gives 128 and stays opaque; over a fully
  // transparent pixel it stays 255 with alpha 128, so no dark fringe appears.
  const float out_a = a + da * (1 - a);
  auto mix = [&](std::uint8_t src, std::uint8_t dst) {
    const float v = (src * a + dst * da * (1 - a)) / std::max(out_a, 1e-6f);
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), channel(out_a)});
}

template <class Coverage>
void Image::paint(float x0, float y0, float x1, float y1, Rgba c, Coverage coverage) {
  // The box grows by a pixel on each side to leave room for the soft edge, then is clipped; a
  // shape wholly outside leaves a loop with nothing to run.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float cov = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (cov > 0) blend(x, y, c, cov);
    }
}

void Image::fill(Rgba c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) set(x, y, c);
}

void Image::fill_rect(float x0, float y0, float x1, float y1, Rgba c) {
  paint(x0, y0, x1, y1, c, [&](float x, float y) {
    // The largest of the four signed distances to the sides: negative inside, positive as soon as
    // one side is passed.
    const float d = std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
    return edge(d);
  });
}

void Image::fill_rounded_rect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
  // The radius is held to half the shorter side so the inner box cannot turn negative: a 40 by 20
  // rectangle asked for radius 30 gets 10, leaving half-extents of 10 and 0.
  const float r = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  paint(x0, y0, x1, y1, c, [&](float x, float y) {
    // Folding by abs makes all four corners one case. The distance is taken to the inner box and
    // then reduced by r, which rounds the corners.
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return edge(outside + inside - r);
  });
}

void Image::fill_ellipse(float cx, float cy, float rx, float ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  paint(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
    // k is 1 on the outline, so this is the true distance for a circle and an estimate for other
    // ellipses: with radii 20 and 10, a point 22 to the right gives k = 1.1 and a distance of 1.
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return edge((k - 1) * std::min(rx, ry));
  });
}

void Image::fill_ellipse_arc(float cx, float cy, float rx, float ry, float from, float to, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  paint(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
    // atan2 answers within -pi to pi, so full turns are added until the angle reaches from: in a
    // sweep from 3 to 4, an angle of -3 becomes about 3.28 and counts as inside.
    float angle = std::atan2(cy - y, x - cx);  // screen y grows down
    while (angle < from) angle += 2 * 3.14159265f;
    if (angle > to) return 0.0f;
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return edge((k - 1) * std::min(rx, ry));
  });
}

void Image::line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
  const float r = thickness * 0.5f;
  const Vec2 a{x0, y0}, b{x1, y1};
  const Vec2 ab = b - a;
  // The floor avoids dividing by zero when both ends coincide; the line is then a round dot.
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  paint(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
        [&](float x, float y) {
          const Vec2 p{x, y};
          // The nearest point along the segment, 0 at a and 1 at b; the clamp is what gives the
          // line round ends.
          const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
          return edge(glm::length(p - (a + ab * t)) - r);
        });
}

void Image::stroke_arc(float cx, float cy, float radius, float from, float to, float thickness, Rgba c) {
  const float half = thickness * 0.5f;
  const float reach = radius + half;
  // Centres of the end caps; the sine is subtracted because y grows down.
  const Vec2 ends[2] = {{cx + radius * std::cos(from), cy - radius * std::sin(from)},
                        {cx + radius * std::cos(to), cy - radius * std::sin(to)}};
  paint(cx - reach, cy - reach, cx + reach, cy + reach, c, [&](float x, float y) {
    float angle = std::atan2(cy - y, x - cx);  // screen y grows down
    while (angle < from) angle += 2 * 3.14159265f;
    // Inside the sweep the distance is to the circle; past its ends, to the nearer end cap.
    const float d = angle <= to
                        ? std::abs(std::hypot(x - cx, y - cy) - radius)
                        : std::min(glm::length(Vec2(x, y) - ends[0]), glm::length(Vec2(x, y) - ends[1]));
    return edge(d - half);
  });
}

void Image::fill_polygon(const std::vector<Vec2>& points, Rgba c) {
  if (points.size() < 3) return;
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const Vec2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  paint(x0, y0, x1, y1, c, [&](float x, float y) {
    bool inside = false;
    float nearest = 1e9f;
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 a = points[j], b = points[i];
      // Each edge crossed to the right of the point flips the state. Comparing with > on both ends
      // counts a shared corner once and skips level edges, which would divide by zero.
      if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
      const Vec2 ab = b - a, p{x, y};
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(p - (a + ab * t)));
    }
    return edge(inside ? -nearest : nearest);
  });
}

void Image::flip_vertically() {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  // Stops halfway, since going on would swap the rows back; the middle row of an odd height stays
  // put.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(
        bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
        bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
        bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)));
}

bool Image::write_png(const std::filesystem::path& file) const {
  if (empty()) return false;
  return stbi_write_png(file.string().c_str(), width_, height_, 4, bytes_.data(), width_ * 4) != 0;
}

std::size_t Image::count_differing_from_first() const {
  if (empty()) return 0;
  const Rgba first = at(0, 0);
  std::size_t n = 0;
  // The first pixel is compared with itself and adds nothing, so a picture of one colour gives 0.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) n += at(x, y) == first ? 0 : 1;
  return n;
}

}  // namespace app::media
