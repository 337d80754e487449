/*
 * Paints pictures from simple shapes when their name is first asked for and keeps the results. A
 * name is read into a recipe, the recipe's kind selects a painter from a table, and the finished
 * image goes into the cache. Most icons share a clear 128 pixel square, while portraits are laid
 * out in 256 units and scaled to the size wanted. Shapes painted later cover earlier ones, so the
 * order of the calls within a painter is part of the drawing.
 */
#include "media/PictureLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "media/ControlIcons.h"
#include "media/MenuPictures.h"
#include "platform/animation/StringHash.h"

namespace app::media {

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// An ellipse outline made of 40 straight pieces of 9 degrees each. Both ends of a piece come from
// the same formula, so neighbours meet and the last piece closes the loop.
void ring(Image& im, float cx, float cy, float rx, float ry, float thickness, Rgba c) {
  const int segments = 40;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / segments,
                a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
    im.line(cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1), cy + ry * std::sin(a1),
            thickness, c);
  }
}

// An arc of line segments (angles in radians, y down).
void arc(Image& im, float cx, float cy, float rx, float ry, float from, float to, float thickness, Rgba c) {
  const int segments = 16;
  for (int i = 0; i < segments; ++i) {
    // With y pointing down, growing angles turn clockwise on screen: 0 is right and pi / 2 is
    // down. From -0.8 to 0.8 each of the 16 pieces covers 0.1 radians.
    const float a0 = from + (to - from) * static_cast<float>(i) / segments;
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / segments;
    im.line(cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1), cy + ry * std::sin(a1),
            thickness, c);
  }
}

void star(Image& im, float cx, float cy, float outer, float inner, Rgba c) {
  std::vector<Vec2> p;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first is at
    // -pi / 2, straight up because y points down.
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / 5;
    const float r = i % 2 ? inner : outer;
    p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  im.fill_polygon(p, c);
}

// Runs before the shoulders and head are painted, so only the hair that reaches past them stays
// visible. Styles with nothing behind the head take the default branch.
void paint_hair_back(Image& im, const PortraitLook& look, float s) {
  const Rgba h = look.hair_colour;
  switch (look.hair) {
    case PortraitLook::Hair::Long:
      im.fill_rounded_rect(60 * s, 60 * s, 196 * s, 215 * s, 50 * s, h);
      break;
    case PortraitLook::Hair::Curly:
      for (int i = 0; i < 14; ++i) {
        // The angles run from pi to 2 pi, which is over the top of the head: the first curl sits
        // at x = 56, the last at x = 200, both at y = 112.
        const float a = kPi + kPi * static_cast<float>(i) / 13;
        im.fill_ellipse(128 * s + 72 * s * std::cos(a), 112 * s + 70 * s * std::sin(a), 24 * s, 24 * s, h);
      }
      im.fill_ellipse(128 * s, 80 * s, 70 * s, 50 * s, h);
      break;
    case PortraitLook::Hair::Bun:
      // The bun spans y = 12 to 64 and the head starts at y = 44, so the head hides its lower
      // part.
      im.fill_ellipse(128 * s, 38 * s, 30 * s, 26 * s, h);
      break;
    default:
      break;
  }
}

// Runs after the head and beard but before the face or mask. Long hair and a bun reuse the short
// fringe, since their difference is already painted behind the head.
void paint_hair_front(Image& im, const PortraitLook& look, float s) {
  const Rgba h = look.hair_colour;
  switch (look.hair) {
    case PortraitLook::Hair::Short:
    case PortraitLook::Hair::Long:
    case PortraitLook::Hair::Bun:
      im.fill_ellipse_arc(128 * s, 100 * s, 66 * s, 58 * s, 0, kPi, h);
      im.fill_ellipse(100 * s, 66 * s, 34 * s, 18 * s, h);  // a side parting
      break;
    case PortraitLook::Hair::Curly:
      // Seven circles of radius 16 with centres 16 apart, from x = 80 to 176, so that neighbours
      // overlap into one fringe.
      for (int i = 0; i < 7; ++i)
        im.fill_ellipse((80 + 16 * static_cast<float>(i)) * s, 58 * s, 16 * s, 16 * s, h);
      break;
    case PortraitLook::Hair::Buzz: {
      Rgba thin = h;
      // About two thirds opaque (170 of 255), for hair cut close to the scalp.
      thin.a = 170;
      im.fill_ellipse_arc(128 * s, 104 * s, 63 * s, 62 * s, 0.15f, kPi - 0.15f, thin);
      break;
    }
    case PortraitLook::Hair::Spiky: {
      std::vector<Vec2> p{{62 * s, 100 * s}};
      // Nine points 16.5 units apart zigzag between y = 52 and y = 18. The odd ones are the tips,
      // which makes four spikes; the points at y = 100 before and after the loop form the base.
      for (int i = 0; i <= 8; ++i) {
        const float x = (62 + 132 * static_cast<float>(i) / 8) * s;
        p.emplace_back(x, (i % 2 ? 18.0f : 52.0f) * s);
      }
      p.emplace_back(194 * s, 100 * s);
      im.fill_polygon(p, h);
      break;
    }
    case PortraitLook::Hair::Mohawk:
      im.fill_rounded_rect(114 * s, 14 * s, 142 * s, 80 * s, 12 * s, h);
      break;
    case PortraitLook::Hair::Bald:
      im.fill_ellipse(105 * s, 62 * s, 14 * s, 7 * s, {255, 255, 255, 110});  // a shine on the scalp
      break;
  }
}

void paint_mask(Image& im, const PortraitLook& look, float s) {
  using M = PortraitLook::Mask;
  // Defaults for the animals that change only their fur; a case below replaces the snout or nose
  // where it needs another colour.
  Rgba fur{200, 140, 80, 255}, snout{240, 220, 200, 255}, nose{40, 30, 30, 255};
  switch (look.mask) {
    case M::Cat:
      fur = {150, 150, 160, 255};
      break;
    case M::Dog:
      fur = {170, 120, 70, 255};
      break;
    case M::Panda:
      fur = {245, 245, 245, 255};
      break;
    case M::Bear:
      fur = {120, 80, 50, 255};
      snout = {190, 150, 110, 255};
      break;
    case M::Fox:
      fur = {230, 120, 40, 255};
      break;
    case M::Pig:
      fur = {245, 170, 180, 255};
      snout = {235, 140, 155, 255};
      nose = {180, 90, 100, 255};
      break;
    case M::Rabbit:
      fur = {235, 235, 235, 255};
      break;
    case M::Frog:
      fur = {90, 180, 80, 255};
      snout = {150, 210, 120, 255};
      break;
    case M::None:
      return;
  }
  // Ears first, then the face of the mask over the whole head.
  if (look.mask == M::Rabbit) {
    // The ears reach down to y = 70, and the face painted later starts near y = 55 at this x, so
    // it hides where they join.
    im.fill_ellipse(100 * s, 30 * s, 14 * s, 40 * s, fur);
    im.fill_ellipse(156 * s, 30 * s, 14 * s, 40 * s, fur);
    im.fill_ellipse(100 * s, 32 * s, 7 * s, 28 * s, {240, 170, 180, 255});
    im.fill_ellipse(156 * s, 32 * s, 7 * s, 28 * s, {240, 170, 180, 255});
  } else if (look.mask == M::Cat || look.mask == M::Fox) {
    im.fill_polygon({{72 * s, 80 * s}, {84 * s, 22 * s}, {118 * s, 58 * s}}, fur);
    im.fill_polygon({{184 * s, 80 * s}, {172 * s, 22 * s}, {138 * s, 58 * s}}, fur);
  } else if (look.mask == M::Frog) {
    im.fill_ellipse(96 * s, 58 * s, 22 * s, 20 * s, fur);
    im.fill_ellipse(160 * s, 58 * s, 22 * s, 20 * s, fur);
  } else {
    // Dog, panda, bear and pig share these round ears; the panda's alone differ from its fur.
    const Rgba ear = look.mask == M::Panda ? Rgba{30, 30, 30, 255} : fur;
    im.fill_ellipse(78 * s, 56 * s, 20 * s, 20 * s, ear);
    im.fill_ellipse(178 * s, 56 * s, 20 * s, 20 * s, ear);
  }
  im.fill_ellipse(128 * s, 118 * s, 64 * s, 70 * s, fur);
  if (look.mask == M::Panda) {
    // The patches must come before the eyes: they are 17 by 13 around eyes of 10 by 8, which
    // leaves a dark rim.
    im.fill_ellipse(104 * s, 108 * s, 17 * s, 13 * s, {30, 30, 30, 255});
    im.fill_ellipse(152 * s, 108 * s, 17 * s, 13 * s, {30, 30, 30, 255});
  }
  // Eye holes show the eyes; the snout and nose sit over the mouth.
  for (float x : {104.f, 152.f}) {
    im.fill_ellipse(x * s, 108 * s, 10 * s, 8 * s, {255, 255, 255, 255});
    im.fill_ellipse(x * s, 109 * s, 5 * s, 5 * s, {30, 30, 40, 255});
  }
  im.fill_ellipse(128 * s, 148 * s, 30 * s, 22 * s, snout);
  if (look.mask == M::Pig) {
    // The pig's nose is a wide disc with two nostrils on top, in place of the small nose the
    // others get.
    im.fill_ellipse(128 * s, 146 * s, 16 * s, 11 * s, nose);
    im.fill_ellipse(122 * s, 146 * s, 3 * s, 4 * s, {90, 40, 50, 255});
    im.fill_ellipse(134 * s, 146 * s, 3 * s, 4 * s, {90, 40, 50, 255});
  } else {
    im.fill_ellipse(128 * s, 138 * s, 9 * s, 6 * s, nose);
  }
}

using K = PictureKind;
// Sizes the painter table, which works as long as Count comes after every real kind.
constexpr std::size_t kKinds = static_cast<std::size_t>(PictureKind::Count);

// Icons are 128 pixels square, on a clear ground.
constexpr float S = 128;
Image blank() {
  return Image(128, 128, {0, 0, 0, 0});
}
const Rgba steel{190, 195, 205, 255}, dark{50, 55, 65, 255}, white{255, 255, 255, 255};

Image paint_scissors(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.line(30, 100, 96, 22, 9, steel);
  im.line(98, 100, 32, 22, 9, steel);
  ring(im, 30, 104, 14, 14, 7, {210, 50, 50, 255});
  ring(im, 98, 104, 14, 14, 7, {210, 50, 50, 255});
  // The blades mirror each other about x = 64 and cross near y = 60; the pivot goes on last to
  // cover the crossing.
  im.fill_ellipse(64, 62, 5, 5, dark);
  return im;
}

Image paint_razor(const PictureRecipe&, const Font*) {
  Image im = blank();
  // A safety razor: a handle with a head across its top.
  im.fill_rounded_rect(56, 44, 72, 122, 7, {120, 80, 50, 255});
  // Five grooves across the grip, at y = 60 to 108 in steps of 12.
  for (int i = 0; i < 5; ++i)
    im.line(56, 60 + 12.0f * static_cast<float>(i), 72, 60 + 12.0f * static_cast<float>(i), 2,
            {90, 60, 40, 255});
  // The neck runs from y = 32 to 46, overlapping both the head (down to 34) and the handle (from
  // 44), so no gap shows.
  im.fill_rect(60, 32, 68, 46, steel);
  im.fill_rounded_rect(18, 12, 110, 34, 6, steel);
  im.line(20, 12, 108, 12, 3, white);
  im.line(20, 34, 108, 34, 3, white);
  return im;
}

Image paint_clipper(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(40, 30, 88, 118, 18, {60, 60, 70, 255});
  im.fill_rect(36, 12, 92, 32, steel);
  // Seven teeth from x = 40 to 88. They end at y = 14, two pixels inside the steel head, so they
  // look attached.
  for (int i = 0; i < 7; ++i)
    im.line(40 + 8.0f * static_cast<float>(i), 4, 40 + 8.0f * static_cast<float>(i), 14, 3, steel);
  im.fill_ellipse(64, 70, 8, 8, {90, 200, 90, 255});
  return im;
}

Image paint_spray(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(40, 40, 82, 120, 10, {60, 140, 220, 255});
  im.fill_rect(52, 22, 70, 40, dark);
  im.fill_rect(70, 24, 82, 30, dark);
  // The remainder sends x back after every third drop (96, 102, 108, 96, 102) while y keeps
  // growing, which scatters the drops instead of lining them up.
  for (int i = 0; i < 5; ++i)
    im.fill_ellipse(96 + 6.0f * static_cast<float>(i % 3), 16 + 6.0f * static_cast<float>(i), 3, 3,
                    {150, 200, 255, 255});
  return im;
}

Image paint_dryer(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_ellipse(56, 50, 38, 30, {220, 70, 110, 255});
  im.fill_rect(90, 34, 120, 66, {200, 60, 100, 255});
  im.fill_rounded_rect(40, 70, 62, 122, 8, {180, 50, 90, 255});
  im.fill_ellipse(50, 50, 14, 14, white);
  return im;
}

Image paint_comb(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(12, 30, 116, 50, 6, {40, 40, 45, 255});
  // Thirteen teeth, 4 wide and 7.6 apart, leave gaps of 3.6. The last ends at x = 111.2, within
  // the back of the comb, and all start two pixels inside it.
  for (int i = 0; i < 13; ++i)
    im.fill_rect(16 + 7.6f * static_cast<float>(i), 48, 20 + 7.6f * static_cast<float>(i), 96,
                 {40, 40, 45, 255});
  return im;
}

Image paint_coin(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_ellipse(64, 64, 56, 56, {200, 150, 30, 255});
  im.fill_ellipse(64, 64, 46, 46, {245, 200, 60, 255});
  // The centre is 2 below the coin's because a five-pointed star reaches less far down than up: it
  // spans y = 40 to about 87, which looks centred on 64.
  star(im, 64, 66, 26, 11, {200, 150, 30, 255});
  return im;
}

Image paint_star(const PictureRecipe&, const Font*) {
  Image im = blank();
  star(im, 64, 68, 60, 25, {250, 200, 40, 255});
  return im;
}

Image paint_heart(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_ellipse(44, 48, 28, 28, {225, 50, 70, 255});
  im.fill_ellipse(84, 48, 28, 28, {225, 50, 70, 255});
  // The triangle's top edge at y = 58 lies inside the two circles, which reach down to y = 76, so
  // the three shapes merge into one outline.
  im.fill_polygon({{18, 58}, {110, 58}, {64, 116}}, {225, 50, 70, 255});
  return im;
}

Image paint_lock(const PictureRecipe&, const Font*) {
  Image im = blank();
  ring(im, 64, 48, 26, 28, 10, steel);
  // Painted over the ring, whose bottom is at y = 76, so that only the arch above y = 56 is left
  // as the shackle.
  im.fill_rounded_rect(28, 56, 100, 118, 10, {230, 180, 50, 255});
  im.fill_ellipse(64, 82, 8, 8, dark);
  im.fill_rect(61, 84, 67, 102, dark);
  return im;
}

Image paint_gear(const PictureRecipe&, const Font*) {
  Image im = blank();
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8;
    // Eight thick strokes, 45 degrees apart, form the teeth. They start at radius 30, under the
    // disc of radius 40 painted next, so their inner ends do not show.
    im.line(64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 56 * std::cos(a), 64 + 56 * std::sin(a), 20,
            {120, 125, 135, 255});
  }
  im.fill_ellipse(64, 64, 40, 40, {120, 125, 135, 255});
  im.fill_ellipse(64, 64, 16, 16, {0, 0, 0, 0});
  // Cuts the hole by writing clear pixels directly. Adding 0.5 measures from the pixel's centre,
  // and the square from 48 to 80 just holds the circle of radius 15.5 about 64.
  for (int y = 48; y < 80; ++y)
    for (int x = 48; x < 80; ++x)
      if (std::hypot(static_cast<float>(x) + 0.5f - 64, static_cast<float>(y) + 0.5f - 64) < 15.5f)
        im.set(x, y, {0, 0, 0, 0});
  return im;
}

Image paint_pause(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(30, 20, 54, 108, 6, white);
  im.fill_rounded_rect(74, 20, 98, 108, 6, white);
  return im;
}

Image paint_play(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_polygon({{36, 18}, {108, 64}, {36, 110}}, white);
  return im;
}

Image paint_home(const PictureRecipe&, const Font*) {
  Image im = blank();
  // The roof reaches 16 pixels past the walls on each side and overlaps them by two rows, so no
  // seam shows between them.
  im.fill_polygon({{64, 12}, {118, 60}, {10, 60}}, white);
  im.fill_rect(26, 58, 102, 116, white);
  im.fill_rect(54, 80, 74, 116, {0, 0, 0, 0});
  return im;
}

Image paint_close(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.line(24, 24, 104, 104, 18, {220, 60, 60, 255});
  im.line(104, 24, 24, 104, 18, {220, 60, 60, 255});
  return im;
}

Image paint_check(const PictureRecipe&, const Font*) {
  Image im = blank();
  // The two strokes share the point (52, 98), which forms the corner of the tick.
  im.line(20, 66, 52, 98, 18, {60, 190, 80, 255});
  im.line(52, 98, 110, 28, 18, {60, 190, 80, 255});
  return im;
}

Image paint_arrow(const PictureRecipe&, const Font*) {
  Image im = blank();
  // The shaft runs 4 pixels into the arrowhead, which starts at x = 70, so the two join without a
  // seam.
  im.fill_rect(14, 52, 74, 76, white);
  im.fill_polygon({{70, 22}, {118, 64}, {70, 106}}, white);
  return im;
}

Image paint_hand(const PictureRecipe& r, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(36, 56, 100, 122, 20, {250, 214, 186, 255});
  im.fill_rounded_rect(52, 8, 70, 80, 9, {250, 214, 186, 255});
  // Three folded fingers, each 12 wide but set 10 apart, so they overlap by 2; their darker tone
  // sets them off from the palm.
  for (int i = 0; i < 3; ++i)
    im.fill_rounded_rect(70 + 10.0f * static_cast<float>(i), 44, 82 + 10.0f * static_cast<float>(i), 80, 6,
                         {240, 200, 172, 255});
  im.line(52, 60, 52, 30, 2, {200, 150, 120, 255});
  if (r.pointing_right) {
    // Pointing right: the same hand turned a quarter clockwise.
    Image turned(128, 128, {0, 0, 0, 0});
    // Row y becomes column 127 - y: the fingertip at (61, 8) moves to (119, 61), from the top edge
    // to the right. A second image is needed because turning in place would overwrite pixels not
    // yet read.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) turned.set(127 - y, x, im.at(x, y));
    return turned;
  }
  return im;
}

Image paint_circle(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_ellipse(64, 64, 63, 63, white);
  return im;
}

Image paint_panel(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rounded_rect(0, 0, S, S, 16, white);
  return im;
}

Image paint_placeholder(const PictureRecipe& r, const Font* font) {
  // A card that says what is missing: striped, framed, with the name on it.
  Image card(256, 160, {0, 0, 0, 0});
  // The name's hash picks the tint, so one name gets the same colour each time. Each channel falls
  // between 150 and 229, which keeps the card pale and fits a byte.
  const std::uint32_t h = static_cast<std::uint32_t>(engine::string_hash(r.name));
  const Rgba tint{static_cast<std::uint8_t>(150 + h % 80), static_cast<std::uint8_t>(150 + (h >> 8) % 80),
                  static_cast<std::uint8_t>(150 + (h >> 16) % 80), 255};
  card.fill_rounded_rect(0, 0, 256, 160, 18, tint);
  // Each stripe moves 160 right over the card's height of 160, so the first must start at x = -128
  // for the stripes to fill the upper left corner.
  for (int i = -4; i < 12; ++i)
    card.line(32.0f * static_cast<float>(i), 160, 32.0f * static_cast<float>(i) + 160, 0, 6,
              tint.shade(0.9f));
  card.fill_rounded_rect(12, 52, 244, 108, 10, {255, 255, 255, 220});
  ring(card, 128, 80, 122, 76, 4, tint.shade(0.6f));
  if (font) {
    std::string label(r.name.empty() ? "(no picture)" : r.name);
    // Shrinks the text in steps of 2 from 30 to 10 until it fits 220 pixels, inside the 232 pixel
    // wide label box. A name still too wide at 10 is cut to 24 characters and gets dots.
    float px = 30;
    while (px > 10 && font->measure(label, px) > 220) px -= 2;
    if (font->measure(label, px) > 220) label = label.substr(0, 24) + "...";
    // Measured again because the label may just have been cut.
    const float w = font->measure(label, px);
    // Centred on x = 128 by half its width; the offset of 0.35 of the size puts the letters about
    // the box's middle at y = 80.
    font->draw(card, label, 128 - w / 2, 80 + px * 0.35f, px, {40, 40, 50, 255});
  } else {
    // Without a font the label box gets a cross instead of the name.
    card.line(40, 60, 216, 100, 6, tint.shade(0.5f));
    card.line(40, 100, 216, 60, 6, tint.shade(0.5f));
  }
  return card;
}

Image paint_sound(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_rect(16, 46, 40, 82, white);
  im.fill_polygon({{40, 46}, {70, 20}, {70, 108}, {40, 82}}, white);
  // Angle 0 points right, so a span of 0.8 radians to either side opens the sound waves away from
  // the speaker.
  arc(im, 70, 64, 24, 24, -0.8f, 0.8f, 7, white);
  arc(im, 70, 64, 44, 44, -0.8f, 0.8f, 7, white);
  return im;
}

Image paint_music(const PictureRecipe&, const Font*) {
  Image im = blank();
  im.fill_ellipse(40, 98, 18, 14, white);
  im.fill_ellipse(92, 86, 18, 14, white);
  // The stems stand at the right edge of the note heads, and the thick beam painted last joins
  // their tops.
  im.line(56, 98, 56, 24, 7, white);
  im.line(108, 86, 108, 14, 7, white);
  im.line(56, 26, 108, 14, 12, white);
  return im;
}

using Painter = Image (*)(const PictureRecipe&, const Font*);

// One painter per kind, filled in by kind so that a kind without one shows at the first picture.
const std::array<Painter, kKinds>& painters() {
  static const std::array<Painter, kKinds> table = [] {
    // Every slot starts as null and paint() calls what it finds there, so a new kind needs its own
    // set() line below.
    std::array<Painter, kKinds> t{};
    auto set = [&](K kind, Painter p) { t[static_cast<std::size_t>(kind)] = p; };
    set(K::Portrait,
        [](const PictureRecipe& r, const Font*) { return PictureLibrary::paint_portrait(r.look); });
    set(K::Scissors, paint_scissors);
    set(K::Razor, paint_razor);
    set(K::Clipper, paint_clipper);
    set(K::Spray, paint_spray);
    set(K::Dryer, paint_dryer);
    set(K::Comb, paint_comb);
    set(K::Coin, paint_coin);
    set(K::Star, paint_star);
    set(K::Heart, paint_heart);
    set(K::Lock, paint_lock);
    set(K::Gear, paint_gear);
    set(K::Pause, paint_pause);
    set(K::Play, paint_play);
    set(K::Sound, paint_sound);
    set(K::Music, paint_music);
    set(K::Home, paint_home);
    set(K::Close, paint_close);
    set(K::Check, paint_check);
    set(K::CheckBox, [](const PictureRecipe&, const Font*) { return MenuPictures::check_box(false); });
    set(K::CheckBoxTicked, [](const PictureRecipe&, const Font*) { return MenuPictures::check_box(true); });
    set(K::ToggleOn, [](const PictureRecipe&, const Font* font) { return MenuPictures::toggle(true, font); });
    set(K::ToggleOff,
        [](const PictureRecipe&, const Font* font) { return MenuPictures::toggle(false, font); });
    set(K::Vibration, [](const PictureRecipe&, const Font*) { return MenuPictures::vibration(); });
    set(K::Backdrop, [](const PictureRecipe&, const Font*) { return MenuPictures::backdrop(); });
    set(K::Arrow, paint_arrow);
    set(K::Hand, paint_hand);
    set(K::Logo, [](const PictureRecipe&, const Font* font) { return MenuPictures::title(font); });
    set(K::Circle, paint_circle);
    set(K::Panel, paint_panel);
    // These kinds share one painter, which is handed the kind to tell them apart.
    for (K kind : {K::Fist, K::Use, K::Grab, K::Throw, K::ChairUp, K::ChairDown, K::TurnLeft, K::TurnRight,
                   K::Restart, K::MusicOff, K::Crosshair, K::Quit, K::Stay})
      set(kind, [](const PictureRecipe& r, const Font*) { return ControlIcons::paint(r.kind); });
    set(K::Placeholder, paint_placeholder);
    return t;
  }();
  return table;
}

}  // namespace

PictureLibrary::Kind PictureLibrary::kind_for(std::string_view name) {
  return PictureRecipe::of(name).kind;
}

// The cache is keyed by the name as given, so two names that lead to the same recipe are painted
// and kept separately.
const Image& PictureLibrary::picture(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const PictureRecipe& recipe = PictureRecipe::of(name);
  Image image = paint(recipe);
  if (recipe.white) {
    std::vector<std::uint8_t>& bytes = image.bytes();
    // Overwrites red, green and blue but leaves the fourth byte, alpha, so the shape and its
    // see-through parts survive. It happens before caching, so it is done once per name.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
  }
  return cache_.emplace(name, std::move(image)).first->second;
}

Image PictureLibrary::paint_portrait(const PortraitLook& look, int size) {
  Image im(size, size, {0, 0, 0, 0});
  // All coordinates below are in a 256 unit square: at size 128, s is 0.5 and the head's centre
  // (128, 118) lands on (64, 59).
  const float s = static_cast<float>(size) / 256.0f;
  im.fill_rounded_rect(0, 0, 256 * s, 256 * s, 28 * s, look.background);
  paint_hair_back(im, look, s);
  // Shoulders and neck.
  im.fill_ellipse(128 * s, 262 * s, 104 * s, 62 * s, look.shirt);
  // The neck bridges the gap between the chin at y = 192 and the shoulders, which start at y =
  // 200.
  im.fill_rect(108 * s, 170 * s, 148 * s, 208 * s, look.skin.shade(0.9f));
  // Ears and head.
  im.fill_ellipse(64 * s, 118 * s, 12 * s, 18 * s, look.skin.shade(0.95f));
  im.fill_ellipse(192 * s, 118 * s, 12 * s, 18 * s, look.skin.shade(0.95f));
  // Painted after the ears to hide their inner parts: the left ear reaches x = 76, while the head
  // starts at x = 66.
  im.fill_ellipse(128 * s, 118 * s, 62 * s, 74 * s, look.skin);
  if (look.beard == PortraitLook::Beard::Full) {
    // One unit wider than the head and two lower than the chin, so no skin shows around its edge.
    // It spans the half turn opposite to the hair's 0 to pi.
    im.fill_ellipse_arc(128 * s, 126 * s, 63 * s, 68 * s, kPi * 1.02f, kPi * 1.98f, look.hair_colour);
    im.fill_ellipse(128 * s, 160 * s, 20 * s, 9 * s, look.skin);  // the mouth shows through
  } else if (look.beard == PortraitLook::Beard::Goatee) {
    im.fill_polygon({{112 * s, 166 * s}, {144 * s, 166 * s}, {136 * s, 190 * s}, {120 * s, 190 * s}},
                    look.hair_colour);
  }
  paint_hair_front(im, look, s);
  if (look.mask != PortraitLook::Mask::None) {
    // A mask replaces the whole face, so brows, eyes, mouth, moustache and glasses are skipped;
    // hair and beard are already painted beneath it.
    paint_mask(im, look, s);
  } else {
    const Rgba dark{40, 30, 30, 255};
    // Eyebrows in the hair colour, eyes, nose, mouth.
    im.line(92 * s, 94 * s, 116 * s, 91 * s, 5 * s, look.hair_colour.shade(0.8f));
    im.line(140 * s, 91 * s, 164 * s, 94 * s, 5 * s, look.hair_colour.shade(0.8f));
    for (float x : {104.f, 152.f}) {
      // White, iris and pupil are stacked from large to small, so each later one leaves a rim of
      // the one before.
      im.fill_ellipse(x * s, 110 * s, 11 * s, 8 * s, {255, 255, 255, 255});
      im.fill_ellipse(x * s, 111 * s, 5 * s, 5.5f * s, {60, 90, 140, 255});
      im.fill_ellipse(x * s, 111 * s, 2.5f * s, 2.5f * s, dark);
      if (look.female) im.line((x - 12) * s, 103 * s, (x + 10) * s, 102 * s, 2.5f * s, dark);
    }
    im.line(128 * s, 118 * s, 122 * s, 140 * s, 4 * s, look.skin.shade(0.75f));
    im.line(122 * s, 140 * s, 132 * s, 141 * s, 4 * s, look.skin.shade(0.75f));
    const Rgba lips = look.female ? Rgba{200, 60, 80, 255} : Rgba{150, 70, 70, 255};
    // The lower part of an ellipse, since y points down: the ends lie near y = 155 and the middle
    // at y = 160, which makes a smile.
    arc(im, 128 * s, 148 * s, 20 * s, 12 * s, 0.2f * kPi, 0.8f * kPi, (look.female ? 6.f : 4.f) * s, lips);
    if (look.beard == PortraitLook::Beard::Full || look.beard == PortraitLook::Beard::Moustache)
      im.fill_ellipse_arc(128 * s, 152 * s, 26 * s, 10 * s, 0, kPi, look.hair_colour);
    if (look.glasses) {
      const Rgba frame{30, 30, 35, 255};
      for (float x : {104.f, 152.f}) {
        // The lens goes under the frame, whose line covers its edge.
        if (look.sunglasses) im.fill_ellipse(x * s, 110 * s, 19 * s, 15 * s, {20, 20, 30, 235});
        ring(im, x * s, 110 * s, 20 * s, 16 * s, 4 * s, frame);
      }
      // The bridge joins the frames exactly: 104 + 20 = 124 and 152 - 20 = 132. The side pieces
      // start at their outer edges in the same way.
      im.line(124 * s, 108 * s, 132 * s, 108 * s, 4 * s, frame);
      im.line(84 * s, 106 * s, 68 * s, 102 * s, 4 * s, frame);
      im.line(172 * s, 106 * s, 188 * s, 102 * s, 4 * s, frame);
    }
  }
  return im;
}

Image PictureLibrary::paint(const PictureRecipe& recipe) const {
  // The kind is used directly as an index, so it must be a real kind, below Count.
  const Painter painter = painters()[static_cast<std::size_t>(recipe.kind)];
  return painter(recipe, font_);
}

}  // namespace app::media
