#include "media/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextEncoding.h"

namespace app::media {

using engine::Vec2;

namespace {

struct Char {
  char32_t cp;
  int size;
  float x = 0;  // pen offset from the start of its line, once placed
};

// A line's characters are the placed ones from `begin` to the next line's.
struct Line {
  std::size_t begin = 0;
  float width = 0;
  float ascent = 0;
  float height = 0;
};

bool is_space(char32_t c) {
  return c == U' ' || c == U'\t';
}

// The working lists of a layout, kept from one layout to the next so that laying text out again in the
// same room allocates nothing. Layouts are made on the one thread that draws.
struct Scratch {
  std::vector<Char> chars;
  std::vector<Char> placed;
  std::vector<Line> lines;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

TextLayout TextLayout::lay_out(const Font& font, const std::vector<TextRun>& runs, Vec2 box_min,
                               Vec2 box_size, TextAlign align) {
  TextLayout out;
  out.lay_out_again(font, runs, box_min, box_size, align);
  return out;
}

void TextLayout::lay_out_again(const Font& font, const std::vector<TextRun>& runs, Vec2 box_min,
                               Vec2 box_size, TextAlign align) {
  Scratch& work = scratch();
  std::vector<Char>& chars = work.chars;
  std::vector<Char>& placed = work.placed;
  std::vector<Line>& lines = work.lines;
  chars.clear();
  placed.clear();
  lines.clear();
  int base_size = 1;
  for (const TextRun& run : runs) {
    const int size = std::max(1, static_cast<int>(std::lround(run.pixel_size)));
    base_size = std::max(base_size, size);
    for (std::size_t at = 0; at < run.text.size();) {
      const char32_t cp = engine::next_code_point(run.text, at);
      chars.push_back({cp == U'\t' ? U' ' : cp, size});
    }
  }

  // Greedy wrapping word by word; a word wider than the box gets a line of its own.
  lines.emplace_back();
  auto place = [&](Line& line, const Char& c) {
    float x = line.width;
    if (placed.size() > line.begin) x += font.kerning(placed.back().cp, c.cp, static_cast<float>(c.size));
    placed.push_back({c.cp, c.size, x});
    line.width = x + font.advance(c.cp, static_cast<float>(c.size));
  };
  auto new_line = [&] { lines.push_back({placed.size()}); };
  auto word_width = [&](std::size_t from, std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) w += font.advance(chars[i].cp, static_cast<float>(chars[i].size));
    return w;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i].cp == U'\n') {
      new_line();
      ++i;
      continue;
    }
    if (is_space(chars[i].cp)) {
      if (placed.size() > lines.back().begin) place(lines.back(), chars[i]);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < chars.size() && chars[end].cp != U'\n' && !is_space(chars[end].cp)) ++end;
    Line& line = lines.back();
    if (placed.size() > line.begin && line.width + word_width(i, end) > box_size.x + 0.5f) {
      // Trailing spaces do not count towards the width of the line they end.
      while (placed.size() > line.begin && is_space(placed.back().cp)) {
        placed.pop_back();
        line.width =
            placed.size() == line.begin
                ? 0
                : placed.back().x + font.advance(placed.back().cp, static_cast<float>(placed.back().size));
      }
      new_line();
    }
    for (; i < end; ++i) place(lines.back(), chars[i]);
  }

  glyphs.clear();
  extent = {0, 0};
  ink_min = ink_max = {0, 0};
  auto line_end = [&](std::size_t l) { return l + 1 < lines.size() ? lines[l + 1].begin : placed.size(); };
  float total = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    Line& line = lines[l];
    int size = 0;
    for (std::size_t i = line.begin; i < line_end(l); ++i) size = std::max(size, placed[i].size);
    if (size == 0) size = base_size;  // an empty line keeps the height of the text around it
    line.ascent = font.ascent(static_cast<float>(size));
    line.height = font.line_height(static_cast<float>(size));
    total += line.height;
    extent.x = std::max(extent.x, line.width);
  }
  extent.y = total;
  line_count = static_cast<int>(lines.size());
  float y = box_min.y + (box_size.y - total) * 0.5f;
  bool inked = false;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = box_min.x;
    if (align == TextAlign::Centre) x += (box_size.x - line.width) * 0.5f;
    if (align == TextAlign::Right) x += box_size.x - line.width;
    if (line.width > 0) {
      const Vec2 lo{x, y}, hi{x + line.width, y + line.height};
      ink_min = inked ? glm::min(ink_min, lo) : lo;
      ink_max = inked ? glm::max(ink_max, hi) : hi;
      inked = true;
    }
    const float baseline = std::round(y + line.ascent);
    for (std::size_t i = line.begin; i < line_end(l); ++i)
      if (!is_space(placed[i].cp))
        glyphs.push_back({placed[i].cp, placed[i].size, Vec2(std::round(x + placed[i].x), baseline)});
    y += line.height;
  }
}

}  // namespace app::media
