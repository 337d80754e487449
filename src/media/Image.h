#pragma once
// An RGBA picture in memory with the few anti-aliased drawing operations the
// generated pictures are painted with, and PNG output for screenshots.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/Math.h"

namespace app::media {

struct Rgba {
  /// Channels 0..255, straight (not premultiplied) alpha.
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
  /// From an engine colour (channels 0..1, clamped).
  static Rgba from(const engine::Colour& c);
  /// The same colour with each channel scaled by `factor` (alpha kept).
  Rgba shade(float factor) const;
};

class Image {
 public:
  Image() = default;
  /// A picture of that size filled with one colour (transparent by default).
  Image(int width, int height, Rgba fill = {0, 0, 0, 0});

  // Size in pixels; an empty image has none.
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  /// Row-major RGBA bytes, top row first.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  /// Writes one pixel; a point outside is ignored.
  /// The pixel; a point outside reads as transparent black.
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba c);
  /// Paints `c` over the pixel with `coverage` (0..1) times its alpha.
  void blend(int x, int y, Rgba c, float coverage);

  // Shapes, in pixel coordinates (pixel centres at +0.5), with one pixel of soft edge.
  void fill(Rgba c);
  void fill_rect(float x0, float y0, float x1, float y1, Rgba c);
  void fill_rounded_rect(float x0, float y0, float x1, float y1, float radius, Rgba c);
  void fill_ellipse(float cx, float cy, float rx, float ry, Rgba c);
  /// The part of an ellipse between two angles (radians, 0 along +x, counter-clockwise on screen).
  void fill_ellipse_arc(float cx, float cy, float rx, float ry, float from, float to, Rgba c);
  void line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
  /// A stroke along a circle between two angles (radians, 0 along +x, counter-clockwise on screen), with
  /// round ends.
  void stroke_arc(float cx, float cy, float radius, float from, float to, float thickness, Rgba c);
  /// A convex or concave polygon (even-odd rule).
  void fill_polygon(const std::vector<engine::Vec2>& points, Rgba c);

  /// The image turned upside down (GL reads the bottom row first).
  void flip_vertically();
  /// Writes a PNG; false when the file cannot be written.
  bool write_png(const std::filesystem::path& file) const;
  /// How many pixels differ from the first one: a measure of "not blank".
  std::size_t count_differing_from_first() const;

 private:
  template <class Coverage>
  void paint(float x0, float y0, float x1, float y1, Rgba c, Coverage coverage);

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace app::media
