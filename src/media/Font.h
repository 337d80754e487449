#pragma once
// A TrueType font read from a file (DejaVu Sans by default) and rasterised
// with stb_truetype: glyph bitmaps for the GPU atlas, metrics for layout and
// text painted straight into generated pictures.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/Image.h"

namespace app::media {

/// One glyph's coverage bitmap and how it sits on the baseline, in pixels.
struct GlyphBitmap {
  /// Size of the bitmap; zero for a glyph with no ink (a space).
  int width = 0, height = 0;
  /// From the pen position on the baseline to the bitmap's top-left corner (y down).
  int offset_x = 0, offset_y = 0;
  /// Pen movement to the next glyph.
  float advance = 0;
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

class Font {
 public:
  /// The font the UI is drawn in.
  static std::filesystem::path default_file();

  Font();
  // The font file's bytes live as long as the font.
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Reads the file; false with `error` set when it is missing or not a font.
  bool load(const std::filesystem::path& file, std::string& error);

  /// Whether the font has a glyph for the code point (else '?' stands in).
  bool has_glyph(char32_t codepoint) const;
  /// The glyph's coverage at a pixel height (the font's full height from descender to ascender).
  GlyphBitmap rasterise(char32_t codepoint, float pixel_height) const;
  /// How far the pen moves after the glyph, and the extra step between a pair of glyphs.
  float advance(char32_t codepoint, float pixel_height) const;
  float kerning(char32_t left, char32_t right, float pixel_height) const;
  /// Distance from the top of a line to its baseline, and the full line height.
  float ascent(float pixel_height) const;
  float line_height(float pixel_height) const;
  /// Width of one line of text (no wrapping), read in place (engine::next_code_point): nothing is allocated.
  float measure(std::string_view utf8, float pixel_height) const;
  /// Paints one line of text with its baseline at (x, y).
  void draw(Image& image, std::string_view utf8, float x, float baseline, float pixel_height,
            Rgba colour) const;

 private:
  char32_t drawable(char32_t codepoint) const;
  float scale(float pixel_height) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
};

}  // namespace app::media
