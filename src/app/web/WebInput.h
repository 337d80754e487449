#pragma once
// Turns the page's events into the engine's input, as the desktop's input
// mapper does for SDL's: touches on the canvas (the first finger is the
// pointer, every finger that touches while it is down a finger of its own, so
// that one can hold the stick while another looks around or taps), the mouse
// with the same mouse look as the desktop (app/MouseLook.h) through the
// browser's pointer lock, and the keyboard (W A S D, the arrows, the hand-pose
// letters...). Presses on ads are the ads' (media/AdLayout.h), and under a
// full-screen ad the game sees no pointer at all. Events arrive between frames
// and are fed in at once; the next frame's step reads them. Positions come in
// CSS pixels and go to the engine in the canvas's device pixels.
#include <optional>
#include <string>

#include <emscripten/html5.h>

#include "app/MouseLook.h"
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

  /// Where the events go from now on; nullptr drops them (the game has ended).
  void attach(engine::Engine* engine);
  /// Once a frame after the step: mouse look follows the game and the page, and the pointer lock follows it.
  void update_look();
  /// The last pointer input was a touch: the player plays by touch (no keys to show on buttons).
  bool touch_play() const { return touch_play_; }
  /// What the player may want to be told now ("Click to look around"); never while playing by touch.
  std::string hint() const;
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
  static EM_BOOL on_pointer_lock(int type, const EmscriptenPointerlockChangeEvent* event, void* self);

  engine::Vec2 to_pixels(double css_x, double css_y) const;
  bool focused() const;
  /// A full-screen ad covers the app.
  bool covered() const;

  WebCanvas& canvas_;
  engine::Engine* engine_ = nullptr;
  MouseLook look_;
  bool pointer_down_ = false;  // a press is held, by the mouse or a finger
  std::optional<int> finger_;  // the finger that is the pointer
  bool touch_play_ = false;    // the last pointer input was a touch (or none yet on a touch screen)
  bool locked_ = false;        // the page holds the pointer lock
  bool lock_asked_ = false;    // a pointer lock is asked for and not yet given or refused
  bool unlocking_ = false;     // this page ended the lock itself, so it is no Escape of the player's
  bool was_covered_ = false;   // a full-screen ad covered the app at the last update
};

}  // namespace app::web
