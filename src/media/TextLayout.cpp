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
};

struct Line {
  std::vector<Char> chars;
  std::vector<float> x;  // pen offset of each char from the line start
  float width = 0;
  float ascent = 0;
  float height = 0;
};

bool is_space(char32_t c) {
  return c == U' ' || c == U'\t';
}

}  // namespace

TextLayout TextLayout::lay_out(const Font& font, const std::vector<TextRun>& runs, Vec2 box_min,
                               Vec2 box_size, TextAlign align) {
  std::vector<Char> chars;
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
  std::vector<Line> lines(1);
  auto place = [&](Line& line, const Char& c) {
    float x = line.width;
    if (!line.chars.empty()) x += font.kerning(line.chars.back().cp, c.cp, static_cast<float>(c.size));
    line.chars.push_back(c);
    line.x.push_back(x);
    line.width = x + font.advance(c.cp, static_cast<float>(c.size));
  };
  auto word_width = [&](std::size_t from, std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) w += font.advance(chars[i].cp, static_cast<float>(chars[i].size));
    return w;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i].cp == U'\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (is_space(chars[i].cp)) {
      if (!lines.back().chars.empty()) place(lines.back(), chars[i]);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < chars.size() && chars[end].cp != U'\n' && !is_space(chars[end].cp)) ++end;
    Line& line = lines.back();
    if (!line.chars.empty() && line.width + word_width(i, end) > box_size.x + 0.5f) {
      // Trailing spaces do not count towards the width of the line they end.
      while (!line.chars.empty() && is_space(line.chars.back().cp)) {
        line.chars.pop_back();
        line.x.pop_back();
        line.width = line.chars.empty()
                         ? 0
                         : line.x.back() +
                               font.advance(line.chars.back().cp, static_cast<float>(line.chars.back().size));
      }
      lines.emplace_back();
    }
    for (; i < end; ++i) place(lines.back(), chars[i]);
  }

  TextLayout out;
  float total = 0;
  for (Line& line : lines) {
    int size = 0;
    for (const Char& c : line.chars) size = std::max(size, c.size);
    if (size == 0) size = base_size;  // an empty line keeps the height of the text around it
    line.ascent = font.ascent(static_cast<float>(size));
    line.height = font.line_height(static_cast<float>(size));
    total += line.height;
    out.extent.x = std::max(out.extent.x, line.width);
  }
  out.extent.y = total;
  out.line_count = static_cast<int>(lines.size());
  float y = box_min.y + (box_size.y - total) * 0.5f;
  bool inked = false;
  for (const Line& line : lines) {
    float x = box_min.x;
    if (align == TextAlign::Centre) x += (box_size.x - line.width) * 0.5f;
    if (align == TextAlign::Right) x += box_size.x - line.width;
    if (line.width > 0) {
      const Vec2 lo{x, y}, hi{x + line.width, y + line.height};
      out.ink_min = inked ? glm::min(out.ink_min, lo) : lo;
      out.ink_max = inked ? glm::max(out.ink_max, hi) : hi;
      inked = true;
    }
    const float baseline = std::round(y + line.ascent);
    for (std::size_t i = 0; i < line.chars.size(); ++i)
      if (!is_space(line.chars[i].cp))
        out.glyphs.push_back(
            {line.chars[i].cp, line.chars[i].size, Vec2(std::round(x + line.x[i]), baseline)});
    y += line.height;
  }
  return out;
}

}  // namespace app::media
