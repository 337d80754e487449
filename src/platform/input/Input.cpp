/*
 * Keeps keyboard and pointer state and maps keys to and from their names. Presses and releases
 * update held flags that last across frames and event flags that last for one; end_frame clears
 * only the events and the summed motion, so it has to run after the frame's readers.
 */
#include "platform/input/Input.h"

#include <string>

namespace engine {

namespace {
// Must follow the order of Key, since positions are cast to keys and back: "Num0" is entry 26,
// right after the letters.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "A",         "B",     "C",      "D",      "E",         "F",        "G",         "H",         "I",
    "J",         "K",     "L",      "M",      "N",         "O",        "P",         "Q",         "R",
    "S",         "T",     "U",      "V",      "W",         "X",        "Y",         "Z",         "Num0",
    "Num1",      "Num2",  "Num3",   "Num4",   "Num5",      "Num6",     "Num7",      "Num8",      "Num9",
    "Escape",    "Space", "Return", "Tab",    "Backspace", "Left",     "Right",     "Up",        "Down",
    "LeftShift", "F11",   "Comma",  "Period", "PageUp",    "PageDown", "MouseLeft", "MouseRight"};
}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

// The key must be a real one; Key::Count lies just past the table.
std::string_view key_name(Key key) {
  return kNames[static_cast<std::size_t>(key)];
}

void Input::key_pressed(Key key) {
  if (!held_[index(key)]) down_[index(key)] = true;  // auto-repeat is not a new press
  held_[index(key)] = true;
}

void Input::key_released(Key key) {
  // down_ stays set, so a key tapped and let go before the frame is still seen as pressed in it.
  held_[index(key)] = false;
}

void Input::pointer_moved(const Vec2& position) {
  pointer_ = position;
}

void Input::pointer_pressed(const Vec2& position) {
  pointer_ = position;
  pointer_held_ = true;
  pointer_went_down_ = true;
}

void Input::pointer_released() {
  pointer_held_ = false;
  pointer_went_up_ = true;
}

void Input::end_frame() {
  down_.fill(false);
  pointer_delta_ = {0, 0};
  pointer_went_down_ = false;
  pointer_went_up_ = false;
}

}  // namespace engine
