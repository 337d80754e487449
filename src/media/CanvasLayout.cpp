#include "media/CanvasLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "media/PictureLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace app::media {

using engine::Colour;
using engine::Vec2;
using Rect = engine::UiSystem::ScreenRect;

namespace {

constexpr float kTwoPi = 6.28318530718f;
/// Pixels: the smallest text a key chip is drawn with.
constexpr float kSmallestChipText = 9;

Colour times(const Colour& a, const Colour& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Colour clamp_colour(const Colour& c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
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

// How a button's face shows its state: lighter under the pointer, darker while held, grey and faded when
// it does nothing.
Colour face_tint(const engine::UiButton& b) {
  if (!b.interactable) return {0.55f, 0.55f, 0.58f, 0.7f};
  if (b.held()) return {0.72f, 0.72f, 0.72f, 1};
  if (b.hovered()) return {1.15f, 1.15f, 1.15f, 1};
  return {1, 1, 1, 1};
}

/// The nearest live button on the object or above it: its state shows on everything drawn on it.
const engine::UiButton* owning_button(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (const auto* b = p->get_component<engine::UiButton>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

bool covers(const Rect& r, const Vec2& screen) {
  return r.min.x <= 0.5f && r.min.y <= 0.5f && r.min.x + r.size.x >= screen.x - 0.5f &&
         r.min.y + r.size.y >= screen.y - 0.5f;
}

bool same_rect(const Rect& a, const Rect& b) {
  return a.min == b.min && a.size == b.size;
}

// Lays `text` out in `box` unless the piece already shows it so; parses it again only when the text itself
// changed, so that a text moving with its animation is only laid out again. Rich text is parsed for its
// size tags at `size` times `scale`; plain text is one run `size` pixels high.
void set_text(CanvasPiece& p, const Font& font, std::string_view text, float size, float scale,
              const Rect& box, TextAlign align, bool rich) {
  CanvasPiece::TextSource& from = p.text_source;
  const bool same_runs = from.text == text && from.size == size && from.scale == scale && from.rich == rich;
  if (same_runs && same_rect(from.box, box) && from.align == align) return;
  if (!same_runs) {
    from.text.assign(text);
    from.size = size;
    from.scale = scale;
    from.rich = rich;
    if (rich) {
      static engine::RichText parsed;  // room kept for the next text parsed
      engine::RichText::parse(text, static_cast<int>(size), parsed);
      from.runs.resize(parsed.runs.size());
      for (std::size_t i = 0; i < from.runs.size(); ++i) {
        from.runs[i].text.assign(parsed.runs[i].text);
        from.runs[i].pixel_size = static_cast<float>(parsed.runs[i].size) * scale;
      }
    } else {
      from.runs.resize(1);
      from.runs[0].text.assign(text);
      from.runs[0].pixel_size = size * scale;
    }
  }
  from.box = box;
  from.align = align;
  p.text.lay_out_again(font, from.runs, box.min, box.size, align);
}

// A piece without text, its room kept; no text laid out later matches the source it is left with.
void forget_text(CanvasPiece& p) {
  p.text.clear();
  p.text_source.text.clear();
  p.text_source.size = -1;
}

// Starts the piece in slot `n`, keeping the room of what stood there last frame.
CanvasPiece& start_piece(std::vector<CanvasPiece>& pieces, std::size_t n) {
  if (n == pieces.size()) pieces.emplace_back();
  CanvasPiece& p = pieces[n];
  p.kind = CanvasPiece::Kind::Panel;
  p.element = nullptr;
  p.rect = {};
  p.uv0 = {0, 0};
  p.uv1 = {1, 1};
  p.picture.clear();
  p.radius = 0;
  p.backdrop = false;
  p.colour = {1, 1, 1, 1};
  p.button = nullptr;
  p.lip = 0;
  return p;
}

/// A filled image shows its fraction from its origin: the rectangle and texture coordinates of that part.
void fill(const engine::UiImage& image, CanvasPiece& p) {
  if (!image.filled) return;
  const float f = image.fill_amount();
  Vec2 min = p.rect.min, max = p.rect.min + p.rect.size;
  switch (image.fill_origin) {
    case engine::UiImage::FillOrigin::Left:
      max.x = min.x + p.rect.size.x * f;
      p.uv1.x = f;
      break;
    case engine::UiImage::FillOrigin::Right:
      min.x = max.x - p.rect.size.x * f;
      p.uv0.x = 1 - f;
      break;
    case engine::UiImage::FillOrigin::Top:
      max.y = min.y + p.rect.size.y * f;
      p.uv1.y = f;
      break;
    case engine::UiImage::FillOrigin::Bottom:
      min.y = max.y - p.rect.size.y * f;
      p.uv0.y = 1 - f;
      break;
  }
  p.rect = {min, max - min};
}

}  // namespace

Rect CanvasPiece::ink() const {
  if (kind == Kind::Text) return {text.ink_min, text.ink_max - text.ink_min};
  return rect;
}

std::string CanvasLayout::key_label(const std::string& key_name) {
  static const std::pair<const char*, const char*> kLabels[] = {
      {"Escape", "Esc"},     {"Space", "Space"},     {"Return", "Enter"},
      {"Backspace", "Bksp"}, {"MouseLeft", "Click"}, {"MouseRight", "Right click"},
      {"Comma", ","},        {"Period", "."},        {"PageUp", "PgUp"},
      {"PageDown", "PgDn"},  {"LeftShift", "Shift"}, {"Left", "\u2190"},
      {"Right", "\u2192"},   {"Up", "\u2191"},       {"Down", "\u2193"}};
  for (const auto& [name, label] : kLabels)
    if (key_name == name) return label;
  if (key_name.size() == 4 && key_name.starts_with("Num")) return key_name.substr(3);
  return key_name;
}

Rect CanvasLayout::animated_rect(engine::Engine& engine, const engine::SceneObject& object) {
  Rect r = engine.ui().screen_rect(object);
  const float scale = engine.ui().scale();
  const Vec2 screen = engine.ui().screen_size();
  for (const engine::SceneObject* o = &object; o; o = o->parent())
    o->each_component<engine::UiAnimation>([&](const engine::UiAnimation* a) {
      if (!a->is_active_and_enabled()) return;
      const float t = a->elapsed() * a->speed;
      switch (a->kind) {
        case engine::UiAnimation::Kind::Pulse: {
          const float k = 1 + 0.08f * std::sin(kTwoPi * t);
          const Vec2 centre = r.centre();
          r.size *= k;
          r.min = centre - r.size * 0.5f;
          break;
        }
        case engine::UiAnimation::Kind::Shake: {
          // A shake that settles within each cycle.
          const float phase = t - std::floor(t);
          r.min.x += 14 * scale * std::sin(kTwoPi * 4 * phase) * (1 - phase);
          break;
        }
        case engine::UiAnimation::Kind::SlideIn: {
          const float p = std::clamp(t, 0.0f, 1.0f);
          const float ease = 1 - (1 - p) * (1 - p) * (1 - p);
          r.min.y += (1 - ease) * screen.y;
          break;
        }
      }
    });
  return r;
}

std::vector<CanvasPiece> CanvasLayout::lay_out(engine::Engine& engine, const Font& font,
                                               const std::string& hint, bool shortcuts) {
  std::vector<CanvasPiece> out;
  lay_out(engine, font, hint, shortcuts, out);
  return out;
}

void CanvasLayout::lay_out(engine::Engine& engine, const Font& font, const std::string& hint, bool shortcuts,
                           std::vector<CanvasPiece>& out) {
  const engine::UiSystem& ui = engine.ui();
  const float scale = ui.scale();
  const Vec2 screen = ui.screen_size();
  std::size_t n = 0;  // pieces laid out so far; the slots after them are last frame's
  for (const engine::UiElement* e : ui.elements()) {
    const engine::SceneObject& o = e->object();
    CanvasPiece& p = start_piece(out, n);
    p.element = e;
    p.rect = animated_rect(engine, o);
    const engine::UiButton* button = owning_button(o);
    const bool face = button && &button->object() == &o;
    float lip = 0;
    Colour state{1, 1, 1, 1};
    if (button) {
      lip = std::max(2.0f, std::round(ui.screen_rect(button->object()).size.y * 0.05f));
      // What is on a button goes down with it and fades with it; the face shows every state.
      if (!face && button->held()) p.rect.min.y += lip;
      state = face ? face_tint(*button) : Colour{1, 1, 1, button->interactable ? 1.0f : 0.55f};
    }
    p.colour = clamp_colour(times(e->colour, state));
    p.radius = std::min(22 * scale, 0.3f * std::min(p.rect.size.x, p.rect.size.y));
    if (face) {
      p.button = button;
      p.lip = lip;
    }

    if (const auto* image = dynamic_cast<const engine::UiImage*>(e)) {
      const PictureLibrary::Kind kind = image->picture.empty()
                                            ? PictureLibrary::Kind::Panel
                                            : PictureLibrary::kind_for(image->picture.name);
      p.kind = kind == PictureLibrary::Kind::Circle ? CanvasPiece::Kind::Circle
               : PictureLibrary::is_shape(kind)     ? CanvasPiece::Kind::Panel
                                                    : CanvasPiece::Kind::Picture;
      p.picture.assign(image->picture.name);
      // A panel or picture over the whole screen is a backdrop: it has no corners to round, it is the screen.
      p.backdrop = p.kind != CanvasPiece::Kind::Circle && covers(p.rect, screen);
      if (p.backdrop) p.radius = 0;
      fill(*image, p);
    } else if (const auto* text = dynamic_cast<const engine::UiText*>(e)) {
      if (text->text.empty()) continue;
      p.kind = CanvasPiece::Kind::Text;
      // Text on its own object's panel (a banner) keeps off the panel's edges.
      Rect box = p.rect;
      if (const auto* backing = o.get_component<engine::UiImage>();
          backing && (backing->picture.empty() ||
                      PictureLibrary::is_shape(PictureLibrary::kind_for(backing->picture.name)))) {
        const float inset = std::min(0.6f * static_cast<float>(text->font_size) * scale, box.size.x * 0.2f);
        box = {box.min + Vec2(inset, 0), box.size - Vec2(2 * inset, 0)};
      }
      set_text(p, font, text->text, static_cast<float>(text->font_size), scale, box,
               align_of(text->alignment), true);
    } else if (const auto* b = dynamic_cast<const engine::UiButton*>(e)) {
      if (o.get_component<engine::UiImage>()) continue;  // the image is its face
      p.kind = CanvasPiece::Kind::Face;
      p.button = b;
      p.lip = lip;
    } else if (dynamic_cast<const engine::UiSlider*>(e)) {
      p.kind = CanvasPiece::Kind::Slider;
    } else if (dynamic_cast<const engine::Joystick*>(e)) {
      p.kind = CanvasPiece::Kind::Joystick;
    } else {
      continue;  // a bare element is an invisible raycast target
    }
    if (p.kind != CanvasPiece::Kind::Text) forget_text(p);
    ++n;

    // The key that presses the button, on a chip in its top-right corner.
    if (shortcuts && face && button->shortcut_key() && (p.kind != CanvasPiece::Kind::Text)) {
      const Rect r = p.rect;  // the chip's slot may move the pieces
      CanvasPiece& chip = start_piece(out, n);
      chip.kind = CanvasPiece::Kind::Shortcut;
      chip.element = button;
      const float h = std::clamp(r.size.y * 0.22f, 22 * scale, 34 * scale);
      const std::string label = key_label(button->shortcut);
      const float w = std::max(h, font.measure(label, h * 0.62f) + h * 0.6f);
      const float margin = std::max(2.0f, 6 * scale);
      chip.rect = {{r.min.x + r.size.x - w - margin, r.min.y + margin + (button->held() ? lip : 0)}, {w, h}};
      chip.radius = h * 0.3f;
      chip.colour = {0.08f, 0.09f, 0.11f, button->interactable ? 0.72f : 0.4f};
      set_text(chip, font, label, h * 0.62f, 1, chip.rect, TextAlign::Centre, false);
      // A key name too small to read (a small window, a phone) is clutter, not help: no chip then.
      if (w <= r.size.x * 0.7f && h * 0.62f >= kSmallestChipText) ++n;
    }
  }
  if (!hint.empty()) {
    CanvasPiece& pill = start_piece(out, n);
    pill.kind = CanvasPiece::Kind::Hint;
    const float size = 30 * scale;
    const float w = font.measure(hint, size) + 48 * scale, h = 58 * scale;
    pill.rect = {{screen.x * 0.5f - w * 0.5f, screen.y * 0.5f + 100 * scale}, {w, h}};
    pill.radius = h * 0.5f;
    pill.colour = {0.08f, 0.09f, 0.11f, 0.75f};
    set_text(pill, font, hint, size, 1, pill.rect, TextAlign::Centre, false);
    ++n;
  }
  out.resize(n);
}

}  // namespace app::media
