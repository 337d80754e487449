#pragma once
// The UI canvas: screen size, the mapping of UI rectangles from the reference
// resolution to the screen, and pointer routing to buttons, sliders and joysticks.
//
// Layout: rectangles are authored in reference units (1920x1080) and scaled by
// the screen's height, so the UI fits any window; each rectangle hangs off an
// anchor on its parent's rectangle, which keeps corner pieces in their corners
// on other aspect ratios. The screen is never less than 1440 units wide (4:3):
// on a narrower or portrait screen the scale follows the width instead and the
// canvas gains height, so a layout that fits 1440x1080 fits every such shape. A
// top-level UI object (or one under objects without a rectangle) hangs off the
// whole screen; an object without a rectangle covers its parent's.
//
// But a small upright screen (a phone held upright) would then show a finger's
// control a few points tall: there a unit is at least half a point (a CSS
// pixel in a browser), as far as the canvas keeps 750x1600 units, so that the
// controls (at least 88 units tall) are 44 points and text (at least 24 units)
// 12 points. That canvas is narrower than 1440 units, and a rectangle that
// names an upright placement takes it there (UiRect::upright).
//
// Pointer routing: a press lands on the topmost live raycast target under the
// pointer (later in hierarchy order is drawn later, so on top; children above
// parents). The control that handles it is the first one found on that
// element's object or its ancestors, so a button's label presses the button.
// A press on any raycast target is taken by the UI, so no 3D tap goes through.
// Each pointer (the mouse or first finger, key 0, and every further finger, by
// its input key) holds the control it pressed until it lets go; a control held
// by one finger takes no press of another.
//
// Shortcuts: a key that went down presses the topmost live button bound to it
// that a press at the button's centre would reach, and holds it while the key
// is held (UiButton).
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/Ref.h"

namespace engine {

class Input;
class SceneObject;
class UiButton;
class UiElement;

class UiSystem {
 public:
  /// The UI is authored for this resolution and scaled to the screen's height.
  static constexpr Vec2 kReferenceResolution{1920, 1080};
  /// The narrowest the canvas gets, in reference units: a 4:3 screen; but for an upright one, below.
  static constexpr float kMinimumWidth = 1440;
  /// Points per reference unit an upright screen shows at least, while its canvas stays as large as below.
  static constexpr float kUprightPointsPerUnit = 0.5f;
  /// The smallest canvas an upright screen gets, in reference units.
  static constexpr Vec2 kUprightMinimum{750, 1600};

  /// Negative sizes read as 0, so that a bad window size never flips the layout.
  void set_screen_size(const Vec2& pixels);
  const Vec2& screen_size() const { return screen_; }
  /// Screen pixels per point (a CSS pixel in a browser); 1 unless the front end says. Not positive reads
  /// as 1.
  void set_pixel_ratio(float pixels_per_point);
  /// Screen pixels per reference unit; the front end scales font sizes by it too.
  float scale() const { return scale_; }
  /// The screen in reference units (at least 1440 wide, or upright).
  Vec2 canvas_size() const;
  /// The canvas is upright and narrower than 1440 units: rectangles take their upright placement.
  bool upright() const { return upright_; }

  // Live UI elements register themselves while active and enabled.
  void add(UiElement& e);
  void remove(UiElement& e);
  /// Live elements in drawing order (hierarchy order, parents before children).
  const std::vector<UiElement*>& elements() const;
  /// Objects moved in the hierarchy (re-parented, roots added or removed): the drawing order is sorted
  /// again when next read. The engine calls this; an element going live or away updates the order itself.
  void hierarchy_changed() { order_stale_ = true; }

  /// Screen rectangle (pixels, top-left origin) of a UI object: {min corner, size}.
  struct ScreenRect {
    Vec2 min, size;
    bool contains(const Vec2& p) const {
      return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    Vec2 centre() const { return min + size * 0.5f; }
  };
  ScreenRect screen_rect(const SceneObject& o) const;

  /// The topmost live raycast target under a screen point, or nullptr.
  UiElement* element_at(const Vec2& position) const;

  /// A press at `position` by pointer `key` (Input::kPointerKey or a finger's key): true when a UI
  /// element took it (then no tap reaches the 3D scene).
  bool pointer_pressed(const Vec2& position, int key = 0);
  void pointer_dragged(const Vec2& position, int key = 0);
  void pointer_released(const Vec2& position, int key = 0);
  /// The pointer moved without a press; keeps the hovered state of controls for the desktop front end.
  void pointer_moved(const Vec2& position);
  /// Keys of this frame: presses and holds of the buttons they are shortcuts for.
  void handle_shortcuts(const Input& input);
  /// Whether a press at the button's centre would reach it (nothing with a raycast target lies over it).
  bool reachable(const UiButton& button) const;

 private:
  /// The control that handles a press at `position`: the first control up the chain from the element hit.
  UiElement* control_at(const Vec2& position) const;
  void set_hovered(UiElement* control);
  /// The control pointer `key` holds, or nullptr.
  UiElement* captured(int key) const;
  /// Lets pointer `key` go of what it holds, which hears nothing; returns it.
  UiElement* release(int key);

  /// Sets scale_ and upright_ for the screen and the pixel ratio.
  void fit();

  Vec2 screen_{1280, 720};
  float pixel_ratio_ = 1;
  float scale_ = 720 / kReferenceResolution.y;
  bool upright_ = false;
  // Kept in drawing order between changes. What changes the order: an element going live (add), one
  // going away (remove, which keeps the others in order) and any move in the hierarchy (hierarchy_changed).
  // Components are only ever appended to an object, so their order on it never changes. An element that
  // goes away leaves an empty place, closed up when the list is next read.
  mutable std::vector<UiElement*> elements_;
  mutable std::size_t vacant_ = 0;
  mutable bool order_stale_ = false;
  std::vector<std::pair<int, UiElement*>> captured_;  // what each pointer's press took, until its release
  std::vector<Ref<UiButton>> key_holders_;            // buttons whose shortcut is held
  UiElement* hovered_ = nullptr;                      // the control under the pointer
  Vec2 last_position_{0, 0};  // for the release a control hears when it goes away mid-press
};

}  // namespace engine
