#pragma once
// Draws the engine's UI canvas over the 3D view, piece by piece as the canvas
// layout gives them (CanvasLayout): rounded panels and button faces that stay
// crisp at any size, with their hover, pressed and disabled states, pictures
// (with fill), text with size markup, shortcut chips, sliders and the
// on-screen joystick, and the front end's hint. It reads the engine and never
// changes it.
#include <map>
#include <memory>
#include <string>

#include "media/CanvasLayout.h"
#include "media/GlyphAtlas.h"
#include "media/PictureLibrary.h"
#include "media/PortraitRenderer.h"
#include "media/Texture.h"
#include "media/UiBatch.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app::media {

class UiDrawer {
 public:
  /// Draws through `batch` with text from `atlas`, customer pictures from `portraits` where it has them;
  /// every argument must outlive the drawer.
  UiDrawer(UiBatch& batch, GlyphAtlas& atlas, const Font& font, PictureLibrary& pictures,
           const PortraitRenderer* portraits = nullptr)
      : batch_(batch), atlas_(atlas), font_(font), pictures_(pictures), portraits_(portraits) {}

  /// Draws every live UI element (reading the engine only), then `hint` under the screen's centre.
  void draw(engine::Engine& engine, const std::string& hint = {});
  /// Whether buttons show the keys that press them (on a device with a keyboard).
  void set_show_shortcuts(bool show) { show_shortcuts_ = show; }
  bool show_shortcuts() const { return show_shortcuts_; }
  /// The GPU copy of a named picture, made on first use.
  const Texture& picture_texture(const std::string& name);

 private:
  void draw_panel(const CanvasPiece& p, float scale);
  void draw_text(const TextLayout& text, const engine::Colour& colour, float scale);
  void draw_slider(engine::Engine& engine, const CanvasPiece& p);
  void draw_joystick(engine::Engine& engine, const CanvasPiece& p);
  void circle(const engine::Vec2& centre, float radius, const engine::Colour& colour);

  UiBatch& batch_;
  GlyphAtlas& atlas_;
  const Font& font_;
  PictureLibrary& pictures_;
  const PortraitRenderer* portraits_;
  bool show_shortcuts_ = true;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
  std::vector<CanvasPiece> pieces_;  // the canvas of the frame drawn last, whose room the next one reuses
  TextLayout shadow_;                // the shadow of the text being drawn, room kept
};

}  // namespace app::media
