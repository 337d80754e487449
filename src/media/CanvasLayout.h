#pragma once
// What the UI canvas shows, piece by piece in drawing order: every live UI
// element where it is drawn (its layout rectangle moved by its animations and
// by a press of the button it belongs to), how it is drawn (a rounded panel, a
// picture, text, a button face, a slider, a stick), the state it shows, and for
// text the laid-out lines; then the front end's own hint. The drawer draws
// these pieces and tests read them, so that what is checked is what is drawn.
#include <string>
#include <vector>

#include "media/Font.h"
#include "media/TextLayout.h"
#include "platform/base/Math.h"
#include "platform/ui/UiSystem.h"

namespace engine {
class Engine;
class SceneObject;
class UiButton;
class UiElement;
}  // namespace engine

namespace app::media {

struct CanvasPiece {
  using Rect = engine::UiSystem::ScreenRect;
  enum class Kind {
    Panel,    // a rounded rectangle in the element's colour (no picture, or a panel-like one)
    Circle,   // a round knob or dot
    Picture,  // a picture from the library, stretched over the rectangle
    Text,     // laid-out text
    Face,     // a button without a picture of its own
    Slider,
    Joystick,
    Shortcut,  // the key that presses a button, on a chip in its corner
    Hint       // the front end's own line of help, not a scene element
  };

  Kind kind = Kind::Panel;
  /// The element drawn; null for a hint.
  const engine::UiElement* element = nullptr;
  /// Where it is drawn, pixels: for a filled image the filled part only.
  Rect rect;
  /// The picture's texture coordinates over `rect`.
  engine::Vec2 uv0{0, 0}, uv1{1, 1};
  std::string picture;
  /// Rounded corners of panels and faces, pixels.
  float radius = 0;
  /// A panel or picture over the whole screen: the dim behind a popup, a menu's or loading screen's
  /// background.
  bool backdrop = false;
  /// The colour drawn, the element's own times the state of the button it belongs to.
  engine::Colour colour{1, 1, 1, 1};
  /// For a button's face: the button, and how far the face stands out of the screen (0 while pressed).
  const engine::UiButton* button = nullptr;
  float lip = 0;
  /// Text, Shortcut and Hint pieces.
  TextLayout text;
  /// What `text` was laid out from (the text, its size, the scale, the box and the alignment): a piece
  /// laid out again from the same keeps its layout, stale as soon as any of them differs; `runs`, parsed
  /// from the text, its size and the scale, are stale as soon as one of those differs.
  struct TextSource {
    std::string text;
    float size = 0;
    float scale = 0;
    Rect box;
    TextAlign align = TextAlign::Left;
    bool rich = false;
    std::vector<TextRun> runs;
  } text_source;

  /// What shows on the screen: the lines of text, or the whole rectangle.
  Rect ink() const;
};

class CanvasLayout {
 public:
  /// The pieces of every live UI element, in drawing order, then `hint` (if not empty) in a pill under the
  /// screen's centre; `shortcuts` puts each button's key on it.
  static std::vector<CanvasPiece> lay_out(engine::Engine& engine, const Font& font, const std::string& hint,
                                          bool shortcuts);
  /// The same into `pieces`, in the room the last frame's pieces left: a steady canvas allocates nothing.
  static void lay_out(engine::Engine& engine, const Font& font, const std::string& hint, bool shortcuts,
                      std::vector<CanvasPiece>& pieces);
  /// The drawn rectangle of an object: its layout rectangle moved by its animations.
  static engine::UiSystem::ScreenRect animated_rect(engine::Engine& engine,
                                                    const engine::SceneObject& object);
  /// How a key is written on a chip ("Esc", "Space", "Right click", ...).
  static std::string key_label(const std::string& key_name);
};

}  // namespace app::media
