#pragma once
// Mouse look, as both windowed front ends play it (the desktop's SDL window and
// the browser's page): a click on the 3D view of a scene the player walks in
// takes the mouse (that click taps nothing); from then on motion turns the view,
// a click acts at the crosshair in the centre (and stands for the MouseLeft key,
// which on-screen controls may take as their shortcut). The mouse is free again
// while anything covers the view's centre (a panel, a loading screen), when the
// window loses focus, and after Escape or the game's own unlocking of the
// cursor, until the next click on the view. Fingers never take the mouse.
//
// The front end keeps the real pointer to match (SDL's relative mouse mode, the
// browser's pointer lock) and feeds its events through here.
#include <string>

#include "platform/base/Math.h"
#include "platform/input/Cursor.h"

namespace engine {
class Engine;
}

namespace app {

class MouseLook {
 public:
  /// A click on the 3D view would look around: the scene has a first-person view and nothing covers its
  /// centre.
  static bool can_look(engine::Engine& engine);

  /// Once a frame after the step: takes in what the game did to the cursor, then decides whether the mouse
  /// looks around and sets the engine's cursor to match. `focused`: the window has the keyboard (and, in a
  /// browser, the page holds the pointer lock).
  void update(engine::Engine& engine, bool focused);
  /// In mouse look since the last update.
  bool looking() const { return looking_; }
  /// The player clicked into the view and has not let go of it since (the front end may need to take the
  /// real pointer for that).
  bool wanted() const { return wanted_; }
  /// Escape, or the browser ended its pointer lock: the mouse is the player's again.
  void let_go() { wanted_ = false; }
  /// What the player may want to be told now ("Click to look around"), or empty; `touching`: a finger is
  /// down, which looks by dragging instead.
  std::string hint(engine::Engine& engine, bool focused, bool touching) const;

  /// A press of the main mouse button (or of a finger) at `position` on a screen of size `screen`: feeds the
  /// engine what it means (a press at the crosshair while looking, nothing for the click that takes the
  /// mouse, else a press there). True when the engine got a press, which the front end releases later.
  bool press(engine::Engine& engine, const engine::Vec2& position, const engine::Vec2& screen, bool finger);
  /// The mouse moved to `position` by `delta` (screen pixels): while looking it turns the view and the
  /// pointer stays at the crosshair; else the pointer follows it.
  void motion(engine::Engine& engine, const engine::Vec2& position, const engine::Vec2& delta,
              const engine::Vec2& screen) const;

 private:
  bool wanted_ = false;   // the player clicked into the view and has not let go of it since
  bool looking_ = false;  // wanted, focused and nothing over the view's centre, as of the last update
  engine::CursorLockMode written_ = engine::CursorLockMode::None;  // what the last update set
};

}  // namespace app
