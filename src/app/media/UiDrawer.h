#pragma once
// Draws the engine's UI canvas over the 3D view, element by element in the
// UI system's drawing order, each in the screen rectangle the UI system gives
// it: panels and pictures (with fill), text with size markup, buttons with
// hover and pressed states, sliders and the on-screen joystick, moved by any
// UiAnimation on the element or its parents. It reads the engine and never
// changes it.
#include <map>
#include <memory>
#include <string>

#include "app/media/GlyphAtlas.h"
#include "app/media/PictureLibrary.h"
#include "app/media/Texture.h"
#include "app/media/UiBatch.h"
#include "platform/ui/UiSystem.h"

namespace engine {
class Engine;
class SceneObject;
class UiButton;
class UiImage;
class UiSlider;
class UiText;
class Joystick;
}  // namespace engine

namespace app::media {

class UiDrawer {
 public:
  /// Draws through `batch` with text from `atlas`; every argument must outlive the drawer.
  UiDrawer(UiBatch& batch, GlyphAtlas& atlas, const Font& font, PictureLibrary& pictures)
      : batch_(batch), atlas_(atlas), font_(font), pictures_(pictures) {}

  /// Draws every live UI element (reading the engine only); a small crosshair marks the screen centre while
  /// the cursor is locked.
  void draw(engine::Engine& engine);
  /// The drawn rectangle of an object: its layout rectangle moved by its animations.
  static engine::UiSystem::ScreenRect animated_rect(engine::Engine& engine,
                                                    const engine::SceneObject& object);
  /// The GPU copy of a named picture, made on first use.
  const Texture& picture_texture(const std::string& name);

 private:
  using Rect = engine::UiSystem::ScreenRect;
  void draw_image(const engine::UiImage& image, const Rect& r, const engine::Colour& tint);
  void draw_text(engine::Engine& engine, const engine::UiText& text, const Rect& r);
  void draw_button(const engine::UiButton& button, const Rect& r);
  void draw_slider(const engine::UiSlider& slider, const Rect& r);
  void draw_joystick(engine::Engine& engine, const engine::Joystick& stick, const Rect& r);

  UiBatch& batch_;
  GlyphAtlas& atlas_;
  const Font& font_;
  PictureLibrary& pictures_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
};

}  // namespace app::media
