#pragma once
// Glyphs rasterised on first use into one shared texture, packed in shelves,
// so a whole screen of text draws from a single texture.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "media/Font.h"
#include "media/Texture.h"

namespace app::media {

class GlyphAtlas {
 public:
  /// Where a glyph sits in the texture and how it sits on the baseline (pixels, y down).
  struct Entry {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int offset_x = 0, offset_y = 0;
  };

  /// An empty square atlas of `size` texels on a side; the font must outlive it.
  explicit GlyphAtlas(const Font& font, int size = 1024);

  /// The glyph at that pixel height, rasterised now if it is new.
  const Entry& glyph(char32_t codepoint, int pixel_size);
  /// Starts over when the last frame filled the texture (text changes size a lot).
  void begin_frame();
  /// The texture every glyph is drawn from.
  const Texture& texture() const { return *texture_; }

 private:
  static std::uint64_t key(char32_t codepoint, int pixel_size) {
    return (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint16_t>(pixel_size);
  }

  const Font& font_;
  int size_;
  std::unique_ptr<Texture> texture_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
  bool full_ = false;
};

}  // namespace app::media
