#pragma once
// Turns SDL events into the engine's input: keys (WASD, arrows, the hand-pose
// letters, Escape...), the pointer (mouse or a finger: presses go to the
// engine, which offers them to the UI first and else taps the 3D scene), and
// relative motion for mouse look.
//
// Mouse look: a click on the 3D view of a scene the player walks in locks the
// mouse (that click taps nothing); from then on motion turns the view, a click
// acts at the crosshair in the centre (and stands for the MouseLeft key, the
// right button for MouseRight, which on-screen controls may take as their
// shortcut). The mouse is free again while anything covers the view's centre
// (a panel, a loading screen), when the window loses focus, and after Escape
// or the game's own unlocking of the cursor, until the next click on the view.
#include <optional>
#include <string>

#include <SDL.h>

#include "platform/core/Math.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"

namespace engine {
class Engine;
}

namespace app::desktop {

class InputMapper {
 public:
  /// What the front end itself has to do after an event.
  enum class Action { None, Quit, ToggleFullscreen };

  /// The engine key for an SDL key, or nullopt for keys the game does not know.
  static std::optional<engine::Key> key_for(SDL_Keycode key);

  /// Feeds one event to the engine. `pixels_per_point` turns window coordinates into drawable pixels
  /// (high-DPI screens); `screen` is the drawable size.
  Action handle(const SDL_Event& event, engine::Engine& engine, float pixels_per_point,
                const engine::Vec2& screen);
  /// Once a frame after the step: takes in what the game did to the cursor, then locks or frees it for
  /// mouse look and sets the engine's cursor to match. `focused`: the window has the keyboard.
  void update_look(engine::Engine& engine, bool focused);
  /// In mouse look since the last update.
  bool looking() const { return looking_; }
  /// A click on the 3D view would look around: the scene has a first-person view and nothing covers its
  /// centre.
  static bool can_look(engine::Engine& engine);
  /// What the player may want to be told now ("Click to look around"), or empty.
  std::string hint(engine::Engine& engine, bool focused) const;
  /// Lets go of every held key and the pointer (the window lost focus), so nothing stays stuck.
  void release_all(engine::Engine& engine);

 private:
  void press(engine::Engine& engine, const engine::Vec2& position, const engine::Vec2& screen);

  bool wanted_ = false;   // the player clicked into the view and has not let go of it since
  bool looking_ = false;  // wanted, focused and nothing over the view's centre, as of the last update
  engine::CursorLockMode written_ = engine::CursorLockMode::None;  // what the last update set
  bool pointer_down_ = false;                                      // a press is being held (mouse or finger)
  std::optional<SDL_FingerID> finger_;
};

}  // namespace app::desktop
