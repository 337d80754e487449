#include "media/ControlIcons.h"

#include <cmath>
#include <functional>
#include <utility>

namespace app::media {

using engine::Vec2;
using Kind = PictureLibrary::Kind;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kInk{255, 255, 255, 255};
constexpr Rgba kShadow{0, 0, 0, 70};
constexpr Rgba kCrease{0, 0, 0, 90};  // lines that part a white shape into fingers and folds

/// Paints on a 128-unit grid scaled to the image, moved by an offset (for the shadow pass).
class Pen {
 public:
  Pen(Image& image, float scale, Vec2 offset, Rgba colour) : im_(image), s_(scale), o_(offset), c_(colour) {}
  void rounded(float x0, float y0, float x1, float y1, float r) const {
    im_.fill_rounded_rect(x(x0), y(y0), x(x1), y(y1), r * s_, c_);
  }
  void line(float x0, float y0, float x1, float y1, float thickness, Rgba c) const {
    im_.line(x(x0), y(y0), x(x1), y(y1), thickness * s_, c);
  }
  void line(float x0, float y0, float x1, float y1, float thickness) const {
    line(x0, y0, x1, y1, thickness, c_);
  }
  void polygon(std::initializer_list<Vec2> points) const {
    std::vector<Vec2> p;
    for (const Vec2& v : points) p.emplace_back(x(v.x), y(v.y));
    im_.fill_polygon(p, c_);
  }
  void disc(float cx, float cy, float r) const { im_.fill_ellipse(x(cx), y(cy), r * s_, r * s_, c_); }
  void arc(float cx, float cy, float r, float from, float to, float thickness) const {
    im_.stroke_arc(x(cx), y(cy), r * s_, from, to, thickness * s_, c_);
  }
  /// An arrowhead with its tip at (tx, ty), pointing along the unit direction (dx, dy).
  void head(float tx, float ty, float dx, float dy, float length, float width) const {
    const float bx = tx - dx * length, by = ty - dy * length;
    polygon({{tx, ty}, {bx - dy * width, by + dx * width}, {bx + dy * width, by - dx * width}});
  }
  bool shadow() const { return c_.a != kInk.a; }

 private:
  float x(float v) const { return v * s_ + o_.x; }
  float y(float v) const { return v * s_ + o_.y; }
  Image& im_;
  float s_;
  Vec2 o_;
  Rgba c_;
};

void fist(const Pen& p) {
  p.rounded(30, 52, 96, 102, 16);  // the back of the hand
  for (int i = 0; i < 4; ++i) {
    const float x0 = 30 + 16.5f * static_cast<float>(i);
    p.rounded(x0, 32, x0 + 16, 68, 8);  // knuckles
  }
  p.rounded(24, 66, 74, 84, 9);  // the thumb across the fingers
  if (!p.shadow()) {
    for (int i = 1; i < 4; ++i) {
      const float x0 = 30 + 16.5f * static_cast<float>(i);
      p.line(x0, 38, x0, 64, 2.5f, kCrease);
    }
    p.line(28, 66, 72, 66, 2.5f, kCrease);
  }
  // The blow: three lines flying off to the right.
  p.line(104, 40, 120, 34, 6);
  p.line(106, 60, 124, 60, 6);
  p.line(104, 80, 120, 86, 6);
}

void use(const Pen& p) {
  // A press on a target: the ring, its centre and the burst around it.
  p.arc(64, 64, 26, 0, 2 * kPi, 9);
  p.disc(64, 64, 10);
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8 + kPi / 8;
    p.line(64 + 38 * std::cos(a), 64 + 38 * std::sin(a), 64 + 54 * std::cos(a), 64 + 54 * std::sin(a), 8);
  }
}

void grab(const Pen& p) {
  // An open hand, palm out, reaching for something.
  p.rounded(38, 60, 94, 112, 18);
  const float tops[4] = {26, 16, 18, 28};
  for (int i = 0; i < 4; ++i) {
    const float x0 = 38 + 14.5f * static_cast<float>(i);
    p.rounded(x0, tops[i], x0 + 12.5f, 76, 6.25f);
  }
  p.line(44, 90, 20, 62, 13);  // the thumb
  if (!p.shadow()) p.line(50, 96, 82, 96, 2.5f, kCrease);
}

void throw_back(const Pen& p) {
  // Back where it came from: an arrow that turns over and comes down on the left.
  p.arc(64, 72, 32, 0, kPi, 11);
  p.line(96, 72, 96, 100, 11);
  p.head(32, 104, 0, 1, 22, 16);
  p.line(18, 114, 110, 114, 6);  // the stand it goes back to
}

void chair(const Pen& p, bool up) {
  p.rounded(20, 24, 34, 82, 6);    // back
  p.rounded(20, 70, 74, 84, 6);    // seat
  p.rounded(42, 82, 52, 104, 3);   // column
  p.rounded(26, 100, 68, 110, 4);  // foot
  p.line(98, up ? 112 : 18, 98, up ? 44 : 86, 11);
  p.head(98, up ? 18 : 112, 0, up ? -1 : 1, 30, 20);
}

void turn_left(const Pen& p) {
  // A turn to the left: most of a circle, counter-clockwise, the arrowhead at its end.
  const float from = -kPi / 3, to = kPi * 1.15f, r = 38;
  p.arc(64, 64, r, from, to, 12);
  const float tx = 64 + r * std::cos(to), ty = 64 - r * std::sin(to);
  const float dx = -std::sin(to), dy = -std::cos(to);
  p.head(tx + dx * 14, ty + dy * 14, dx, dy, 26, 20);
}

void restart(const Pen& p) {
  const float from = kPi * 0.15f, to = kPi * 1.85f, r = 40;
  p.arc(64, 64, r, from, to, 12);
  // Clockwise: the arrowhead sits at the start of the counter-clockwise sweep.
  const float tx = 64 + r * std::cos(from), ty = 64 - r * std::sin(from);
  const float dx = std::sin(from), dy = std::cos(from);
  p.head(tx + dx * 14, ty + dy * 14, dx, dy, 26, 20);
}

void music_off(const Pen& p) {
  p.disc(40, 98, 16);
  p.disc(90, 86, 16);
  p.line(54, 98, 54, 28, 8);
  p.line(104, 86, 104, 16, 8);
  p.line(54, 30, 104, 18, 14);
  if (!p.shadow()) p.line(14, 22, 114, 112, 16, {20, 20, 25, 255});
  p.line(16, 20, 112, 110, 9);
}

void quit(const Pen& p) {
  // Out through the door: its frame open on the right, and an arrow leaving through the gap.
  p.line(22, 18, 22, 110, 13);
  p.line(22, 18, 74, 18, 13);
  p.line(22, 110, 74, 110, 13);
  p.line(74, 18, 74, 38, 13);
  p.line(74, 90, 74, 110, 13);
  p.line(44, 64, 90, 64, 15);
  p.head(118, 64, 1, 0, 32, 26);
}

void stay(const Pen& p) {
  // Turned back: an arrow that goes out, bends round and comes back the way it came.
  p.line(22, 34, 78, 34, 15);
  p.arc(78, 64, 30, -kPi / 2, kPi / 2, 15);
  p.line(78, 94, 44, 94, 15);
  p.head(12, 94, -1, 0, 34, 26);
}

// The aim mark sits over any colour of the scene: a white ring and dot inside a dark rim all round.
void crosshair(const Pen& p) {
  const float rim = p.shadow() ? 7 : 0;
  p.arc(64, 64, 34, 0, 2 * kPi, 10 + rim);
  p.disc(64, 64, 7 + rim / 2);
}

using Painter = std::function<void(const Pen&)>;

Painter painter_for(Kind kind) {
  switch (kind) {
    case Kind::Fist:
      return fist;
    case Kind::Use:
      return use;
    case Kind::Grab:
      return grab;
    case Kind::Throw:
      return throw_back;
    case Kind::ChairUp:
      return [](const Pen& p) { chair(p, true); };
    case Kind::ChairDown:
      return [](const Pen& p) { chair(p, false); };
    case Kind::TurnLeft:
    case Kind::TurnRight:
      return turn_left;
    case Kind::Restart:
      return restart;
    case Kind::MusicOff:
      return music_off;
    case Kind::Crosshair:
      return crosshair;
    case Kind::Quit:
      return quit;
    case Kind::Stay:
      return stay;
    default:
      return nullptr;
  }
}

void mirror(Image& im) {
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width() / 2; ++x) {
      const Rgba left = im.at(x, y);
      im.set(x, y, im.at(im.width() - 1 - x, y));
      im.set(im.width() - 1 - x, y, left);
    }
}

}  // namespace

bool ControlIcons::paints(Kind kind) {
  return painter_for(kind) != nullptr;
}

Image ControlIcons::paint(Kind kind, int size) {
  const Painter painter = painter_for(kind);
  if (!painter) return {};
  Image im(size, size, {0, 0, 0, 0});
  const float s = static_cast<float>(size) / 128.0f;
  // The aim mark's dark rim goes all round it; the other icons cast a soft shadow to one side.
  if (kind == Kind::Crosshair)
    painter(Pen(im, s, {0, 0}, {0, 0, 0, 140}));
  else
    painter(Pen(im, s, Vec2(3 * s, 4 * s), kShadow));
  painter(Pen(im, s, {0, 0}, kInk));
  if (kind == Kind::TurnRight) mirror(im);
  return im;
}

}  // namespace app::media
