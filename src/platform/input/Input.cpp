#include "platform/input/Input.h"

#include <limits>
#include <string>

namespace engine {

namespace {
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

std::string_view key_name(Key key) {
  return kNames[static_cast<std::size_t>(key)];
}

void Input::key_pressed(Key key) {
  if (!held_[index(key)]) down_[index(key)] = true;  // auto-repeat is not a new press
  held_[index(key)] = true;
}

void Input::key_released(Key key) {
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

namespace {
Finger* find_held(std::vector<Finger>& fingers, long id) {
  for (Finger& f : fingers)
    if (f.id == id && f.held) return &f;
  return nullptr;
}
}  // namespace

void Input::finger_pressed(long id, const Vec2& position) {
  if (find_held(fingers_, id)) return;
  Finger f;
  f.key = next_finger_key_;
  f.id = id;
  f.position = position;
  // Keys stay apart from the pointer's for as long as a game can run.
  next_finger_key_ =
      next_finger_key_ == std::numeric_limits<int>::max() ? kPointerKey + 1 : next_finger_key_ + 1;
  fingers_.push_back(f);
}

void Input::finger_moved(long id, const Vec2& position) {
  if (Finger* f = find_held(fingers_, id)) f->position = position;
}

void Input::finger_released(long id, const Vec2& position) {
  if (Finger* f = find_held(fingers_, id)) {
    f->position = position;
    f->held = false;
    f->went_up = true;
  }
}

void Input::end_frame() {
  down_.fill(false);
  pointer_delta_ = {0, 0};
  pointer_went_down_ = false;
  pointer_went_up_ = false;
  std::erase_if(fingers_, [](const Finger& f) { return !f.held; });
  for (Finger& f : fingers_) f.went_down = false;
}

}  // namespace engine
