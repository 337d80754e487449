/*
 * Turns the canvas pieces of one frame into batch quads. draw() starts the atlas and batch frames,
 * has CanvasLayout fill pieces_, then paints the pieces in order, so later ones cover earlier
 * ones, and flushes at the end. Panels, sliders, the joystick and circles all come down to rounded
 * rectangles, while text and pictures use textures. The piece list, the shadow text and the
 * picture textures are kept between frames for reuse.
 */
#include "media/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

using engine::Colour;
using engine::Vec2;

namespace {

Colour towards(const Colour& c, const Colour& target, float t) {
  return engine::lerp(c, target, t);
}

// Replaces the alpha rather than scaling it, so callers that want a fade pass the product
// themselves.
Colour with_alpha(const Colour& c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

}  // namespace

// Each name is read from the library once and its texture is then kept as long as the drawer, so a
// later change to the picture would not show. The map holds pointers, so returned references stay
// valid as it grows.
const Texture& UiDrawer::picture_texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return *it->second;
  auto texture = std::make_unique<Texture>(pictures_.picture(name));
  return *textures_.emplace(name, std::move(texture)).first->second;
}

void UiDrawer::draw(engine::Engine& engine, const std::string& hint) {
  auto& ui = engine.ui();
  const float scale = ui.scale();
  atlas_.begin_frame();
  batch_.begin(ui.screen_size());
  CanvasLayout::lay_out(engine, font_, hint, show_shortcuts_, pieces_);
  for (const CanvasPiece& p : pieces_) {
    switch (p.kind) {
      case CanvasPiece::Kind::Panel:
      case CanvasPiece::Kind::Face:
        draw_panel(p, scale);
        break;
      case CanvasPiece::Kind::Circle:
        circle(p.rect.centre(), std::min(p.rect.size.x, p.rect.size.y) * 0.5f, p.colour);
        break;
      case CanvasPiece::Kind::Picture: {
        // A portrait comes first; without a portrait renderer, or when it has none by that name,
        // the named picture is used.
        const Texture* drawn = portraits_ ? portraits_->texture(p.picture) : nullptr;
        batch_.quad(drawn ? *drawn : picture_texture(p.picture), p.rect.min, p.rect.min + p.rect.size, p.uv0,
                    p.uv1, p.colour);
        break;
      }
      case CanvasPiece::Kind::Text:
        draw_text(p.text, p.colour, scale);
        break;
      case CanvasPiece::Kind::Slider:
        draw_slider(engine, p);
        break;
      case CanvasPiece::Kind::Joystick:
        draw_joystick(engine, p);
        break;
      case CanvasPiece::Kind::Shortcut:
      case CanvasPiece::Kind::Hint:
        batch_.rounded_rect(p.rect.min, p.rect.size, p.radius, p.colour);
        // The label fades with its chip, reaching full opacity at a chip alpha of 0.72: a chip at
        // 0.36 has its text at 0.5.
        batch_.text(atlas_, p.text, {1, 1, 1, std::min(1.0f, p.colour.a / 0.72f)});
        break;
    }
  }
  batch_.flush();
}

// Has three forms: a backdrop is a plain rectangle, a button has a face on a lip, and other panels
// are cards, with a shadow only when their alpha is above 0.3.
void UiDrawer::draw_panel(const CanvasPiece& p, float scale) {
  if (p.backdrop) {
    batch_.rect(p.rect.min, p.rect.size, p.colour);
    return;
  }
  if (p.button) {
    // A face stands out of the screen on a darker lip; pressed, it goes down onto it.
    const bool pressed = p.button->held();
    const Colour lip = towards(p.colour, {0, 0, 0, p.colour.a}, 0.35f);
    // Lip and face are both shorter than the piece by the lip's height. With a height of 60 and a
    // lip of 6, the lip shape spans 6 to 60 and the face 0 to 54; pressed, the face moves to 6 to
    // 60 and covers the lip exactly.
    batch_.rounded_rect(p.rect.min + Vec2(0, p.lip), p.rect.size - Vec2(0, p.lip), p.radius, lip);
    batch_.rounded_rect(p.rect.min + Vec2(0, pressed ? p.lip : 0), p.rect.size - Vec2(0, p.lip), p.radius,
                        p.colour);
    return;
  }
  // Cards and banners cast a soft shadow, which keeps them apart from a busy scene behind.
  if (p.colour.a > 0.3f)
    batch_.rounded_rect(p.rect.min + Vec2(0, 4 * scale), p.rect.size, p.radius + 6 * scale,
                        {0, 0, 0, 0.22f * p.colour.a}, 14 * scale);
  batch_.rounded_rect(p.rect.min, p.rect.size, p.radius, p.colour);
}

// The test below weighs the channels by brightness: white scores 1 and yellow 0.89, so both get a
// shadow, while pure green at 0.59 does not.
void UiDrawer::draw_text(const TextLayout& text, const Colour& colour, float scale) {
  // Light text gets a soft dark shadow, so it stays readable over a bright 3D scene.
  if (0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b > 0.6f) {
    shadow_.glyphs.assign(text.glyphs.begin(), text.glyphs.end());
    // A whole number of pixels, so the shadow glyphs sit on the pixel grid just as the text does,
    // and at least 1 so that a small scale still shows it: 0.2 would round to 0.
    const float offset = std::max(1.0f, std::round(2 * scale));
    for (PlacedGlyph& g : shadow_.glyphs) g.pen += Vec2(offset, offset);
    batch_.text(atlas_, shadow_, {0, 0, 0, 0.45f * colour.a});
  }
  batch_.text(atlas_, text, colour);
}

void UiDrawer::circle(const Vec2& centre, float radius, const Colour& colour) {
  batch_.rounded_rect(centre - Vec2(radius), Vec2(radius * 2), radius, colour);
}

void UiDrawer::draw_slider(engine::Engine& engine, const CanvasPiece& p) {
  // The cast is unchecked and relies on the layout giving the Slider kind only to pieces whose
  // element is a UiSlider.
  const auto& slider = static_cast<const engine::UiSlider&>(*p.element);
  const auto& r = p.rect;
  const float span = slider.max_value() - slider.min_value();
  // The filled share of the track: a value of 4 in a range of 0 to 10 gives 0.4. An empty or
  // reversed range gives 0 instead of a division by zero.
  const float f = span > 0 ? std::clamp((slider.value() - slider.min_value()) / span, 0.0f, 1.0f) : 0.0f;
  const float track_h = std::max(4.0f, r.size.y * 0.3f);
  const Vec2 track_min{r.min.x, r.centre().y - track_h / 2};
  batch_.rounded_rect(track_min, {r.size.x, track_h}, track_h / 2, {0.15f, 0.15f, 0.18f, 0.8f * p.colour.a});
  // At a share of 0 this has no width, and the batch drops it.
  batch_.rounded_rect(track_min, {r.size.x * f, track_h}, track_h / 2, p.colour);
  // The knob is normally 0.9 of the slider's height; the other term keeps it thicker than the
  // track on very low sliders, where the track stays at 4 pixels.
  const float knob = std::max(track_h * 1.2f, r.size.y * 0.9f) / 2;
  const Vec2 c{r.min.x + r.size.x * f, r.centre().y};
  circle(c + Vec2(0, 2 * engine.ui().scale()), knob + 2, {0, 0, 0, 0.35f});
  circle(c, knob, {1, 1, 1, 1});
}

void UiDrawer::draw_joystick(engine::Engine& engine, const CanvasPiece& p) {
  const auto& stick = static_cast<const engine::Joystick&>(*p.element);
  const auto& r = p.rect;
  const float radius = std::min(r.size.x, r.size.y) * 0.5f;
  circle(r.centre(), radius, with_alpha(p.colour, p.colour.a * 0.3f));
  // Slightly smaller than the disc beneath, so a thin rim of the piece's colour stays undimmed
  // around the edge.
  circle(r.centre(), radius * 0.97f, with_alpha({0, 0, 0, 1}, p.colour.a * 0.12f));
  const float reach = stick.radius * engine.ui().scale();
  // The stick's y points up and the screen's down, hence the minus. With a stick radius of 50, a
  // scale of 2 and a value of (0, 1), the knob is drawn 100 pixels above the centre.
  const Vec2 centre = r.centre() + Vec2(stick.value().x, -stick.value().y) * reach;
  circle(centre + Vec2(0, 3 * engine.ui().scale()), radius * 0.44f, {0, 0, 0, 0.25f * p.colour.a});
  circle(centre, radius * 0.44f, with_alpha(p.colour, p.colour.a * (stick.held() ? 0.95f : 0.8f)));
}

}  // namespace app::media
