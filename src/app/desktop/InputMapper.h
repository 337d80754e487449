#pragma once
// Turns SDL events into the engine's input: keys (WASD, arrows, the hand-pose
// letters, Escape...), the pointer (mouse or a finger: presses go to the
// engine, which offers them to the UI first and else taps the 3D scene), and
// relative motion for mouse look. It applies the engine's cursor to the real
// pointer: relative mouse mode while the game locks the cursor, and Escape
// leaves mouse look until the player clicks back into the 3D view.
#include <optional>

#include <SDL.h>

#include "platform/core/Math.h"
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
  /// Whether the pointer should be in relative (mouse look) mode now.
  bool wants_mouse_look(engine::Engine& engine) const;
  /// Called once a frame: when the game itself lets go of the cursor, leaving mouse look by Escape is
  /// forgotten, so the game's next lock looks around at once.
  void follow_cursor(engine::Engine& engine);
  /// Lets go of every held key and the pointer (the window lost focus), so nothing stays stuck.
  void release_all(engine::Engine& engine);

 private:
  void press(engine::Engine& engine, const engine::Vec2& position, const engine::Vec2& screen);

  bool left_look_ = false;     // Escape left the game's mouse look
  bool pointer_down_ = false;  // a press is being held (mouse or finger)
  std::optional<SDL_FingerID> finger_;
};

}  // namespace app::desktop
