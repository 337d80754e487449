#pragma once
// Turns SDL events into the engine's input: keys (W A S D as the arrows that
// walk, the hand-pose letters with the walking letters' poses on 1 to 4,
// Escape...), the pointer (mouse or the first finger: presses go to
// the engine, which offers them to the UI first and else taps the 3D scene),
// further fingers as fingers of their own (one on the stick, one looking), and
// relative motion for mouse look (app/MouseLook.h: a click on the view takes
// the mouse, Escape lets it go; the right button stands for MouseRight, which
// on-screen controls may take as their shortcut).
#include <optional>
#include <string>

#include <SDL.h>

#include "app/MouseLook.h"
#include "platform/base/Math.h"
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
  bool looking() const { return look_.looking(); }
  /// A click on the 3D view would look around: the scene has a first-person view and nothing covers its
  /// centre.
  static bool can_look(engine::Engine& engine);
  /// What the player may want to be told now ("Click to look around"), or empty.
  std::string hint(engine::Engine& engine, bool focused) const;
  /// Lets go of every held key and the pointer (the window lost focus), so nothing stays stuck.
  void release_all(engine::Engine& engine);

 private:
  void press(engine::Engine& engine, const engine::Vec2& position, const engine::Vec2& screen);

  MouseLook look_;
  bool pointer_down_ = false;  // a press is being held (mouse or finger)
  std::optional<SDL_FingerID> finger_;
};

}  // namespace app::desktop
