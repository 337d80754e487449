/*
 * Turns the UI elements of a frame into quads in the shared batch. For each element, draw takes
 * the layout rectangle, lets animated_rect move it, and picks a drawing method by the element's
 * dynamic type. Those methods work in screen pixels, so sizes given in canvas units are multiplied
 * by the UI scale first. Later quads cover earlier ones, which is why shadows, rims and tracks are
 * added before what lies on top of them. Pictures become textures through picture_texture, which
 * keeps them for the drawer's lifetime.
 */
#include "app/media/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace app::media {

using engine::Colour;
using engine::Vec2;

namespace {

constexpr float kTwoPi = 6.28318530718f;

Colour times(const Colour& a, const Colour& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Colour towards(const Colour& c, const Colour& target, float t) {
  return engine::lerp(c, target, t);
}

// How a button's state shows: lighter under the pointer, darker while held, faded when it does nothing.
Colour button_tint(const engine::UiButton& b) {
  // The order decides: a button that is not interactable looks faded even under the pointer, and a
  // held one looks held even while hovered.
  if (!b.interactable) return {0.6f, 0.6f, 0.6f, 0.6f};
  if (b.held()) return {0.75f, 0.75f, 0.75f, 1};
  if (b.hovered()) return {1.15f, 1.15f, 1.15f, 1};
  return {1, 1, 1, 1};
}

// The hover tint of 1.15 can push a channel past 1: 0.8 becomes 0.92 and stays, 1 becomes 1.15 and
// is cut back to 1.
Colour clamp_colour(const Colour& c) {
  return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), std::clamp(c.a, 0.0f, 1.0f)};
}

TextAlign align_of(engine::UiText::Alignment a) {
  switch (a) {
    case engine::UiText::Alignment::Centre:
      return TextAlign::Centre;
    case engine::UiText::Alignment::Right:
      return TextAlign::Right;
    case engine::UiText::Alignment::Left:
      break;
  }
  return TextAlign::Left;
}

}  // namespace

// Starts from the layout rectangle and applies the enabled animations of the object, then those of
// each ancestor, to the same running rectangle, so their effects add up and a panel's animation
// carries its children along.
engine::UiSystem::ScreenRect UiDrawer::animated_rect(engine::Engine& engine,
                                                     const engine::SceneObject& object) {
  Rect r = engine.ui().screen_rect(object);
  const float scale = engine.ui().scale();
  const Vec2 screen = engine.ui().screen_size();
  for (const engine::SceneObject* o = &object; o; o = o->parent())
    for (const engine::UiAnimation* a : o->get_components<engine::UiAnimation>()) {
      if (!a->is_active_and_enabled()) continue;
      // Time counted in cycles: at speed 2, a quarter of a second gives 0.5.
      const float t = a->elapsed() * a->speed;
      switch (a->kind) {
        case engine::UiAnimation::Kind::Pulse: {
          const float k = 1 + 0.08f * std::sin(kTwoPi * t);
          // The centre is taken before the size changes, so the rectangle grows and shrinks evenly
          // around it; a width of 100 swings between 92 and 108.
          const Vec2 centre = r.centre();
          r.size *= k;
          r.min = centre - r.size * 0.5f;
          break;
        }
        case engine::UiAnimation::Kind::Shake: {
          // A shake that settles within each cycle.
          const float phase = t - std::floor(t);
          // Four swings per cycle, fading linearly to nothing. At scale 1 the first peak, at phase
          // 1/16, is 14 * 15/16, about 13 pixels.
          r.min.x += 14 * scale * std::sin(kTwoPi * 4 * phase) * (1 - phase);
          break;
        }
        case engine::UiAnimation::Kind::SlideIn: {
          const float p = std::clamp(t, 0.0f, 1.0f);
          // A cubic ease-out: the element starts one screen height below its place and slows as it
          // arrives. At p = 0.5 ease is 0.875, leaving an eighth of the height to go; from t = 1
          // on it rests in place.
          const float ease = 1 - (1 - p) * (1 - p) * (1 - p);
          r.min.y += (1 - ease) * screen.y;
          break;
        }
      }
    }
  return r;
}

// Each name is uploaded once. The map holds pointers, so a returned reference stays valid while
// more pictures are added.
const Texture& UiDrawer::picture_texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return *it->second;
  auto texture = std::make_unique<Texture>(pictures_.picture(name));
  return *textures_.emplace(name, std::move(texture)).first->second;
}

void UiDrawer::draw(engine::Engine& engine) {
  auto& ui = engine.ui();
  atlas_.begin_frame();
  batch_.begin(ui.screen_size());
  for (const engine::UiElement* e : ui.elements()) {
    const engine::SceneObject& o = e->object();
    const Rect r = animated_rect(engine, o);
    if (const auto* image = dynamic_cast<const engine::UiImage*>(e)) {
      // A button on the same object shows its state on the picture.
      const auto* button = o.get_component<engine::UiButton>();
      draw_image(*image, r, button ? button_tint(*button) : Colour{1, 1, 1, 1});
    } else if (const auto* text = dynamic_cast<const engine::UiText*>(e)) {
      draw_text(engine, *text, r);
    } else if (const auto* button = dynamic_cast<const engine::UiButton*>(e)) {
      // With an image on the same object, the image branch already shows the button's state, and a
      // face drawn here would double it.
      if (!o.get_component<engine::UiImage>()) draw_button(*button, r);
    } else if (const auto* slider = dynamic_cast<const engine::UiSlider*>(e)) {
      draw_slider(*slider, r);
    } else if (const auto* stick = dynamic_cast<const engine::Joystick*>(e)) {
      draw_joystick(engine, *stick, r);
    }
    // A bare UiElement is an invisible raycast target: nothing to draw.
  }
  // Added after the elements, so the crosshair lies on top of them. A dark disc 1.5 pixels larger
  // in radius goes under the light dot and keeps it visible on bright scenes.
  if (engine.cursor().lock_mode() == engine::CursorLockMode::Locked) {
    const Vec2 c = ui.screen_size() * 0.5f;
    const float s = std::max(2.0f, 3 * ui.scale());
    batch_.quad(picture_texture("circle"), c - Vec2(s + 1.5f), c + Vec2(s + 1.5f), {0, 0}, {1, 1},
                {0, 0, 0, 0.5f});
    batch_.quad(picture_texture("circle"), c - Vec2(s), c + Vec2(s), {0, 0}, {1, 1}, {1, 1, 1, 0.9f});
  }
  batch_.flush();
}

// A partial fill cuts the rectangle and the uv range by the same fraction, so the picture is
// uncovered rather than squeezed. With f = 0.25 from the left, a 200 pixel wide image shows its
// first 50 pixels and uv up to 0.25; from the right, its last 50 and uv from 0.75. At f = 0 the
// empty rectangle is dropped by the batch.
void UiDrawer::draw_image(const engine::UiImage& image, const Rect& r, const Colour& tint) {
  const Colour colour = clamp_colour(times(image.colour, tint));
  Vec2 min = r.min, max = r.min + r.size, uv0{0, 0}, uv1{1, 1};
  if (image.filled) {
    const float f = image.fill_amount();
    switch (image.fill_origin) {
      case engine::UiImage::FillOrigin::Left:
        max.x = min.x + r.size.x * f;
        uv1.x = f;
        break;
      case engine::UiImage::FillOrigin::Right:
        min.x = max.x - r.size.x * f;
        uv0.x = 1 - f;
        break;
      case engine::UiImage::FillOrigin::Top:
        max.y = min.y + r.size.y * f;
        uv1.y = f;
        break;
      case engine::UiImage::FillOrigin::Bottom:
        min.y = max.y - r.size.y * f;
        uv0.y = 1 - f;
        break;
    }
  }
  if (image.picture.empty())
    batch_.rect(min, max - min, colour);
  else
    batch_.quad(picture_texture(image.picture.name), min, max, uv0, uv1, colour);
}

void UiDrawer::draw_text(engine::Engine& engine, const engine::UiText& text, const Rect& r) {
  const float scale = engine.ui().scale();
  std::vector<TextRun> runs;
  for (const engine::RichText::Run& run : text.rich_text().runs)
    runs.push_back({run.text, static_cast<float>(run.size) * scale});
  const TextLayout layout = TextLayout::lay_out(font_, runs, r.min, r.size, align_of(text.alignment));
  const Colour colour = clamp_colour(text.colour);
  // Light text gets a soft dark shadow, so it stays readable over a bright 3D scene.
  if (0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b > 0.6f) {
    // The weighted sum is brightness: yellow gives 0.89 and gets a shadow, pure green gives 0.59
    // and does not. Copying the finished layout and moving the pens saves laying the text out
    // again.
    TextLayout shadow = layout;
    // Whole pixels, and at least one, so that the shadow does not vanish at small scales.
    const float offset = std::max(1.0f, std::round(2 * scale));
    for (PlacedGlyph& g : shadow.glyphs) g.pen += Vec2(offset, offset);
    // Tied to the text's alpha, so the two fade together.
    batch_.text(atlas_, shadow, {0, 0, 0, 0.45f * colour.a});
  }
  batch_.text(atlas_, layout, colour);
}

void UiDrawer::draw_button(const engine::UiButton& button, const Rect& r) {
  const Colour face = clamp_colour(times(button.colour, button_tint(button)));
  // A darker lip along the bottom edge reads as something to press.
  const float lip = std::max(2.0f, r.size.y * 0.06f);
  // The dark rectangle fills the whole button and the face then covers all but the lip: 3 pixels
  // on a button 50 high. While held, the face covers the lip too, so the button looks pushed in.
  batch_.rect(r.min, r.size, towards(face, {0, 0, 0, face.a}, 0.3f));
  batch_.rect(r.min, {r.size.x, r.size.y - (button.held() ? 0 : lip)}, face);
}

void UiDrawer::draw_slider(const engine::UiSlider& slider, const Rect& r) {
  const float span = slider.max_value() - slider.min_value();
  // An empty or reversed range puts the knob at the left end instead of dividing by zero. For a
  // range of 2 to 10, the value 4 gives 0.25.
  const float f = span > 0 ? std::clamp((slider.value() - slider.min_value()) / span, 0.0f, 1.0f) : 0.0f;
  const float track_h = std::max(4.0f, r.size.y * 0.3f);
  const Vec2 track_min{r.min.x, r.centre().y - track_h / 2};
  const Colour colour = clamp_colour(slider.colour);
  batch_.rect(track_min, {r.size.x, track_h}, {0.15f, 0.15f, 0.18f, 0.8f * colour.a});
  batch_.rect(track_min, {r.size.x * f, track_h}, colour);
  // Half the knob's width: a slider 40 pixels high has a 12 pixel track and a knob of radius 18.
  const float knob = std::max(track_h * 1.2f, r.size.y * 0.9f) / 2;
  const Vec2 c{r.min.x + r.size.x * f, r.centre().y};
  batch_.quad(picture_texture("circle"), c - Vec2(knob + 2), c + Vec2(knob + 2), {0, 0}, {1, 1},
              {0, 0, 0, 0.35f});
  batch_.quad(picture_texture("circle"), c - Vec2(knob), c + Vec2(knob), {0, 0}, {1, 1}, {1, 1, 1, 1});
}

void UiDrawer::draw_joystick(engine::Engine& engine, const engine::Joystick& stick, const Rect& r) {
  const Colour colour = clamp_colour(stick.colour);
  const Texture& circle = picture_texture("circle");
  batch_.quad(circle, r.min, r.min + r.size, {0, 0}, {1, 1},
              {colour.r, colour.g, colour.b, colour.a * 0.35f});
  const float reach = stick.radius * engine.ui().scale();
  // The stick's y points up and the screen's points down, hence the minus sign.
  const Vec2 centre = r.centre() + Vec2(stick.value().x, -stick.value().y) * reach;
  const Vec2 half = r.size * 0.22f;
  batch_.quad(circle, centre - half, centre + half, {0, 0}, {1, 1},
              {colour.r, colour.g, colour.b, colour.a * (stick.held() ? 0.95f : 0.75f)});
}

}  // namespace app::media
