/*
 * Rasterises a glyph the first time it is asked for at a given size, copies it into one square
 * texture and answers later requests from a map. Glyphs fill a shelf from left to right, and the
 * next shelf starts below the tallest glyph of the last. When no room is left a flag is raised,
 * and only the next begin_frame() empties the map, so places handed out during a frame hold until
 * then.
 */
#include "media/GlyphAtlas.h"

#include <algorithm>

namespace app::media {

GlyphAtlas::GlyphAtlas(const Font& font, int size)
    : font_(font), size_(size), texture_(std::make_unique<Texture>(size, size)) {}

void GlyphAtlas::begin_frame() {
  if (!full_) return;
  entries_.clear();
  shelf_x_ = shelf_y_ = 1;
  shelf_height_ = 0;
  full_ = false;
}

const GlyphAtlas::Entry& GlyphAtlas::glyph(char32_t codepoint, int pixel_size) {
  pixel_size = std::clamp(pixel_size, 1, size_ / 4);
  const std::uint64_t k = key(codepoint, pixel_size);
  if (auto it = entries_.find(k); it != entries_.end()) return it->second;

  const GlyphBitmap g = font_.rasterise(codepoint, static_cast<float>(pixel_size));
  Entry e;
  e.width = g.width;
  e.height = g.height;
  e.offset_x = g.offset_x;
  e.offset_y = g.offset_y;
  if (g.width > 0 && g.height > 0) {
    if (shelf_x_ + g.width + 1 > size_) {
      shelf_x_ = 1;
      shelf_y_ += shelf_height_ + 1;
      shelf_height_ = 0;
    }
    if (shelf_y_ + g.height + 1 > size_) {
      // No room: the glyph is left out this frame and the atlas starts over on the next.
      full_ = true;
      // Cached with zero size, so it is not rasterised again before the atlas starts over.
      e.width = e.height = 0;
      return entries_[k] = e;
    }
    Image pixels(g.width, g.height, {255, 255, 255, 0});
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        pixels.set(x, y, {255, 255, 255, g.coverage[static_cast<std::size_t>(y * g.width + x)]});
    texture_->update(shelf_x_, shelf_y_, pixels);
    // With a side of 1024, a 20 wide glyph at x = 1 spans u from 1/1024 to 21/1024, and the next
    // starts at 22, one texel clear.
    const float s = 1.0f / static_cast<float>(size_);
    e.u0 = static_cast<float>(shelf_x_) * s;
    e.v0 = static_cast<float>(shelf_y_) * s;
    e.u1 = static_cast<float>(shelf_x_ + g.width) * s;
    e.v1 = static_cast<float>(shelf_y_ + g.height) * s;
    shelf_x_ += g.width + 1;
    shelf_height_ = std::max(shelf_height_, g.height);
  }
  return entries_[k] = e;
}

}  // namespace app::media
