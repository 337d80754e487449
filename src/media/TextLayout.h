#pragma once
// Lays sized text runs out in a screen rectangle: word wrap at the
// rectangle's width, explicit line breaks, horizontal alignment, and the
// block centred vertically (labels sit in the middle of their buttons).
#include <string>
#include <vector>

#include "media/Font.h"
#include "platform/base/Math.h"

namespace app::media {

enum class TextAlign { Left, Centre, Right };

/// A stretch of text at one pixel size.
struct TextRun {
  /// UTF-8 text, drawn `pixel_size` pixels high.
  std::string text;
  float pixel_size = 0;
};

struct PlacedGlyph {
  /// Which glyph.
  char32_t codepoint = 0;
  /// Pixel height the glyph is rasterised at (whole pixels, so the atlas can share it).
  int pixel_size = 0;
  /// Pen position on the baseline, in screen pixels.
  engine::Vec2 pen;
};

struct TextLayout {
  /// The glyphs with ink, in reading order.
  std::vector<PlacedGlyph> glyphs;
  /// Width of the widest line and height of all lines.
  engine::Vec2 extent{0, 0};
  int line_count = 0;
  /// The box the lines take on the screen, from the top-left corner to the bottom-right one; empty text
  /// takes none.
  engine::Vec2 ink_min{0, 0}, ink_max{0, 0};

  /// Lays the runs out in the box from `box_min`, `box_size` pixels big.
  static TextLayout lay_out(const Font& font, const std::vector<TextRun>& runs, engine::Vec2 box_min,
                            engine::Vec2 box_size, TextAlign align);
  /// Holds no text at all (not even an empty line), keeping its room.
  void clear() {
    glyphs.clear();
    extent = ink_min = ink_max = {0, 0};
    line_count = 0;
  }
  /// The same, into this layout's own room: laying text out again allocates nothing once it has held as
  /// many glyphs.
  void lay_out_again(const Font& font, const std::vector<TextRun>& runs, engine::Vec2 box_min,
                     engine::Vec2 box_size, TextAlign align);
};

}  // namespace app::media
