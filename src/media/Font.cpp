/*
 * Wraps stb_truetype behind a private Impl. A successful load comes first; until then the metrics
 * are 0 and the bitmaps empty. Measuring and painting walk the text the same way, adding kerning
 * and then the advance for each code point, so a measured width matches where the pen ends.
 */
#include "media/Font.h"

#include <stb_truetype.h>

#include <cmath>

#include "platform/io/RegularFile.h"
#include "platform/ui/TextEncoding.h"

namespace app::media {

// stb_truetype keeps a pointer into the bytes and does not copy them, so data must stay unchanged
// for as long as info is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;
};

std::filesystem::path Font::default_file() {
  return BARBER_FONT_FILE;
}

// Constructor and destructor are defined here because unique_ptr needs the complete Impl, which
// the header only declares.
Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::load(const std::filesystem::path& file, std::string& error) {
  const engine::FileText text = engine::read_regular_file(file);
  if (!text.ok()) {
    error = "cannot read the font " + file.string() + ": " + text.error;
    return false;
  }
  impl_->data.assign(text.bytes.begin(), text.bytes.end());
  // The empty test comes first because stb_truetype takes no length and would read past an empty
  // buffer. Index 0 picks the first font of a collection.
  if (impl_->data.empty() ||
      !stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
    error = "not a TrueType font: " + file.string();
    return false;
  }
  // These are in the font's own units and are scaled at each use.
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->line_gap);
  loaded_ = true;
  return true;
}

// The height divided by ascent minus descent: 24 pixels over 2400 units gives 0.01. Callers check
// loaded_ first, as info holds nothing usable before a load.
float Font::scale(float pixel_height) const {
  return stbtt_ScaleForPixelHeight(&impl_->info, pixel_height);
}

// Glyph index 0 is TrueType's missing glyph.
bool Font::has_glyph(char32_t codepoint) const {
  return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

// Bitmaps, advances and kerning all go through this substitution, so a replaced character is
// spaced as the '?' it is drawn as.
char32_t Font::drawable(char32_t codepoint) const {
  return has_glyph(codepoint) ? codepoint : U'?';
}

GlyphBitmap Font::rasterise(char32_t codepoint, float pixel_height) const {
  GlyphBitmap g;
  if (!loaded_) return g;
  const char32_t cp = drawable(codepoint);
  const float s = scale(pixel_height);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* bitmap =
      stbtt_GetCodepointBitmap(&impl_->info, s, s, static_cast<int>(cp), &w, &h, &xoff, &yoff);
  g.width = w;
  g.height = h;
  g.offset_x = xoff;
  g.offset_y = yoff;
  g.advance = advance(cp, pixel_height);
  // A glyph without ink, such as a space, has no bitmap; its coverage stays empty but its advance
  // still counts.
  if (bitmap) g.coverage.assign(bitmap, bitmap + static_cast<std::ptrdiff_t>(w) * h);
  stbtt_FreeBitmap(bitmap, nullptr);
  return g;
}

float Font::advance(char32_t codepoint, float pixel_height) const {
  if (!loaded_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(drawable(codepoint)), &advance, &bearing);
  return static_cast<float>(advance) * scale(pixel_height);
}

float Font::kerning(char32_t left, char32_t right, float pixel_height) const {
  if (!loaded_) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(drawable(left)),
                                                          static_cast<int>(drawable(right)))) *
         scale(pixel_height);
}

float Font::ascent(float pixel_height) const {
  return loaded_ ? static_cast<float>(impl_->ascent) * scale(pixel_height) : 0;
}

// Descent is normally negative, below the baseline, so subtracting it adds to the height.
float Font::line_height(float pixel_height) const {
  if (!loaded_) return 0;
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->line_gap) * scale(pixel_height);
}

float Font::measure(std::string_view utf8, float pixel_height) const {
  float width = 0;
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    // The first character has no left neighbour, so it gets no kerning. The decoder moves `at`
    // forward, which ends the loop.
    const bool first = at == 0;
    const char32_t cp = engine::next_code_point(utf8, at);
    if (!first) width += kerning(previous, cp, pixel_height);
    width += advance(cp, pixel_height);
    previous = cp;
  }
  return width;
}

void Font::draw(Image& image, std::string_view utf8, float x, float baseline, float pixel_height,
                Rgba colour) const {
  float pen = x;
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const bool first = at == 0;
    const char32_t cp = engine::next_code_point(utf8, at);
    if (!first) pen += kerning(previous, cp, pixel_height);
    const GlyphBitmap g = rasterise(cp, pixel_height);
    // Only the placement is rounded; the pen keeps its fraction, so errors do not add up. With
    // advances of 7.4 the glyphs start at 0, 7 and 15, not 14.
    const int left = static_cast<int>(std::lround(pen)) + g.offset_x;
    const int top = static_cast<int>(std::lround(baseline)) + g.offset_y;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col)
        image.blend(left + col, top + row, colour,
                    g.coverage[static_cast<std::size_t>(row * g.width + col)] / 255.0f);
    pen += g.advance;
    previous = cp;
  }
}

}  // namespace app::media
