#pragma once
// Keyboard and pointer input of one frame. The front end feeds it before the
// frame; game code reads it during the frame; the engine clears the per-frame
// events at the end of the frame.
//
// The pointer is the mouse or the first finger on a touch screen. Fingers that
// touch while it is down are fingers of their own, each from its press to its
// release, so that one can hold the on-screen stick while another looks around
// or presses a control; the engine routes each like the pointer.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape,
  Space,
  Return,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  F11,
  Comma,
  Period,
  PageUp,
  PageDown,
  // Mouse buttons read as keys where they stand for on-screen controls (while the mouse looks around).
  MouseLeft,
  MouseRight,
  Count
};

/// "Q", "Escape", "Num1", ...; nullopt for an unknown name.
std::optional<Key> key_from_name(std::string_view name);
std::string_view key_name(Key key);

/// A finger beside the pointer, from its press to its release.
struct Finger {
  /// The input's own name for it while it touches (never 0, which is the pointer's): how the UI and the
  /// movement tell fingers apart.
  int key = 0;
  /// The front end's name for it (a touch identifier).
  long id = 0;
  Vec2 position{0, 0};
  bool held = true;
  /// Pressed, or released, in this frame.
  bool went_down = true;
  bool went_up = false;
  /// The UI took its press (set by the engine), so it taps nothing in the 3D scene and looks nowhere.
  bool on_ui = false;
};

class Input {
 public:
  /// The key of the pointer among fingers.
  static constexpr int kPointerKey = 0;

  // Fed by the front end.
  void key_pressed(Key key);
  void key_released(Key key);
  /// Pointer position in screen pixels, origin top left.
  void pointer_moved(const Vec2& position);
  /// Relative motion in pixels this frame (mouse look while the cursor is locked).
  void pointer_motion(const Vec2& delta) { pointer_delta_ += delta; }
  void pointer_pressed(const Vec2& position);
  void pointer_released();
  /// A finger beside the pointer touched, moved or let go; `id` is the front end's name for it. A press of
  /// an id already down, or a move or release of one that is not, is ignored.
  void finger_pressed(long id, const Vec2& position);
  void finger_moved(long id, const Vec2& position);
  void finger_released(long id, const Vec2& position);

  // Read by game code.
  /// Pressed down in this frame.
  bool key_down(Key key) const { return down_[index(key)]; }
  bool key_held(Key key) const { return held_[index(key)]; }
  const Vec2& pointer() const { return pointer_; }
  const Vec2& pointer_delta() const { return pointer_delta_; }
  bool pointer_held() const { return pointer_held_; }
  /// Pressed in this frame.
  bool pointer_went_down() const { return pointer_went_down_; }
  bool pointer_went_up() const { return pointer_went_up_; }
  /// The fingers beside the pointer that are down or were let go in this frame, in the order they touched.
  const std::vector<Finger>& fingers() const { return fingers_; }
  /// The same, for the engine to mark the presses the UI took.
  std::vector<Finger>& fingers() { return fingers_; }

  /// Forgets the events of the frame that ended (and the fingers let go in it); held keys stay held.
  void end_frame();

 private:
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  Vec2 pointer_{0, 0};
  Vec2 pointer_delta_{0, 0};
  bool pointer_held_ = false;
  bool pointer_went_down_ = false;
  bool pointer_went_up_ = false;
  std::vector<Finger> fingers_;
  int next_finger_key_ = kPointerKey + 1;
};

}  // namespace engine
