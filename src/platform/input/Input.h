#pragma once
// Keyboard and pointer input of one frame. The front end feeds it before the
// frame; game code reads it during the frame; the engine clears the per-frame
// events at the end of the frame.
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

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

class Input {
 public:
  // Fed by the front end.
  void key_pressed(Key key);
  void key_released(Key key);
  /// Pointer position in screen pixels, origin top left.
  void pointer_moved(const Vec2& position);
  /// Relative motion in pixels this frame (mouse look while the cursor is locked).
  void pointer_motion(const Vec2& delta) { pointer_delta_ += delta; }
  void pointer_pressed(const Vec2& position);
  void pointer_released();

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

  /// Forgets the events of the frame that ended; held keys stay held.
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
};

}  // namespace engine
