#pragma once
// Turns the page's events into the engine's input, as the desktop's input
// mapper does for SDL's: touches on the canvas (the on-screen stick, drags that
// look around, taps on controls and on things in the shop), the mouse, and the
// keyboard (W A S D, the arrows, the hand-pose letters...). Events arrive
// between frames and are fed in at once; the next frame's step reads them.
// Positions come in CSS pixels and go to the engine in the canvas's device
// pixels.
#include <optional>

#include <emscripten/html5.h>

#include "platform/input/Input.h"

namespace engine {
class Engine;
}

namespace app::web {

class WebCanvas;

class WebInput {
 public:
  /// Listens to the canvas's pointer events and the page's keys; `canvas` must outlive this.
  explicit WebInput(WebCanvas& canvas);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  /// Where the events go from now on; nullptr drops them (between two runs of the game).
  void attach(engine::Engine* engine);
  /// Lets go of every held key and finger (the page was hidden), so nothing stays stuck.
  void release_all();

  /// The engine key for a KeyboardEvent.code ("KeyW", "ArrowUp", "Digit1"), or nullopt for keys the game
  /// does not know.
  static std::optional<engine::Key> key_for(const char* code);

 private:
  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL on_blur(int type, const EmscriptenFocusEvent* event, void* self);

  engine::Vec2 to_pixels(long css_x, long css_y) const;
  void press(const engine::Vec2& at);
  void release(const engine::Vec2& at);

  WebCanvas& canvas_;
  engine::Engine* engine_ = nullptr;
  bool pointer_down_ = false;  // a press is held, by the mouse or a finger
  std::optional<int> finger_;  // the finger that holds it
};

}  // namespace app::web
