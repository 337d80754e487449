#include "app/web/WebInput.h"

#include <emscripten/em_js.h>

#include <string_view>

#include "app/web/WebCanvas.h"
#include "media/AdLayout.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace app::web {

using engine::Key;
using engine::Vec2;

// clang-format off
EM_JS(int, barber_page_focused, (), { return document.hasFocus() ? 1 : 0; });

// A phone or a tablet: its main pointer is a finger.
EM_JS(int, barber_touch_screen, (), {
  return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on

WebInput::WebInput(WebCanvas& canvas) : canvas_(canvas), touch_play_(barber_touch_screen() != 0) {
  const char* target = canvas_.selector().c_str();
  // Taken by the game (true): no scrolling, no zoom, no mouse events made up from touches.
  emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebInput::on_mouse);
  // Motion and a button let go outside the canvas (or in pointer lock) still belong to the game.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_blur);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                            &WebInput::on_pointer_lock);
}

WebInput::~WebInput() {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
}

void WebInput::attach(engine::Engine* engine) {
  engine_ = engine;
  pointer_down_ = false;
  finger_.reset();
  if (!engine_ && locked_) {
    unlocking_ = true;
    emscripten_exit_pointerlock();
  }
}

std::optional<Key> WebInput::key_for(const char* code) {
  const std::string_view c = code ? code : "";
  // W A S D walk, as the arrow keys do, and nothing else: the game's hand poses on those four letters are
  // on 1 to 4 instead, so that walking never changes the pose.
  struct Mapped {
    std::string_view code;
    Key key;
  };
  static constexpr Mapped kWalkingLetters[] = {
      {"KeyW", Key::Up},  {"KeyA", Key::Left}, {"KeyS", Key::Down}, {"KeyD", Key::Right},
      {"Digit1", Key::W}, {"Digit2", Key::A},  {"Digit3", Key::S},  {"Digit4", Key::D},
  };
  for (const Mapped& m : kWalkingLetters)
    if (m.code == c) return m.key;
  if (c.size() == 4 && c.starts_with("Key") && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
  if (c.size() == 6 && c.starts_with("Digit") && c[5] >= '0' && c[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (c[5] - '0'));
  static constexpr Mapped kNamed[] = {
      {"Escape", Key::Escape},
      {"Space", Key::Space},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::Return},
      {"Tab", Key::Tab},
      {"Backspace", Key::Backspace},
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"ShiftLeft", Key::LeftShift},
      {"ShiftRight", Key::LeftShift},
      {"F11", Key::F11},
      {"Comma", Key::Comma},
      {"Period", Key::Period},
      {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown},
  };
  for (const Mapped& n : kNamed)
    if (n.code == c) return n.key;
  return std::nullopt;
}

Vec2 WebInput::to_pixels(double css_x, double css_y) const {
  const double ratio = canvas_.pixel_ratio();
  return {static_cast<float>(css_x * ratio), static_cast<float>(css_y * ratio)};
}

bool WebInput::focused() const {
  return barber_page_focused() != 0;
}

bool WebInput::covered() const {
  return engine_ && engine_->services().ad_network().fullscreen() != nullptr;
}

void WebInput::update_look() {
  if (!engine_) return;
  // An ad over the app takes the pointer: what the game held when it came is let go, and the mouse is free.
  const bool now_covered = covered();
  if (now_covered && !was_covered_) release_all();
  was_covered_ = now_covered;
  look_.update(*engine_, focused() && locked_ && !touch_play_ && !now_covered);
  if (locked_ && !look_.looking()) {
    // A panel over the view, the game's own unlock, or a finger: the mouse is free again.
    unlocking_ = true;
    emscripten_exit_pointerlock();
  } else if (!locked_ && !lock_asked_ && !touch_play_ && look_.wanted() && MouseLook::can_look(*engine_)) {
    // The browser gives the lock only in answer to the player's click or key, so the ask waits for the next.
    lock_asked_ = true;
    emscripten_request_pointerlock(canvas_.selector().c_str(), EM_TRUE);
  }
}

std::string WebInput::hint() const {
  if (!engine_ || touch_play_) return {};
  return look_.hint(*engine_, focused(), finger_.has_value());
}

void WebInput::release_all() {
  if (!engine_) return;
  engine::Input& input = engine_->input();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (input.key_held(static_cast<Key>(k))) input.key_released(static_cast<Key>(k));
  if (pointer_down_) input.pointer_released();
  for (const engine::Finger& f : input.fingers())
    if (f.held) input.finger_released(f.id, f.position);
  pointer_down_ = false;
  finger_.reset();
}

EM_BOOL WebInput::on_touch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (!in.engine_) return EM_TRUE;
  in.touch_play_ = true;
  engine::Input& input = in.engine_->input();
  const Vec2 screen = in.canvas_.size();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = in.to_pixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    const int id = static_cast<int>(t.identifier);
    const bool is_pointer = in.finger_ && *in.finger_ == id;
    // Presses on ads are theirs, and under a full-screen ad the game sees no finger at all.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART &&
        (media::AdLayout::press(*in.engine_, at, screen) || in.covered()))
      continue;
    if (in.covered()) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // The first finger down is the pointer; the ones that touch while it is down are fingers of their own.
      if (!in.pointer_down_) {
        in.finger_ = id;
        input.pointer_moved(at);
        in.pointer_down_ = in.look_.press(*in.engine_, at, screen, true);
        if (!in.pointer_down_) in.finger_.reset();
      } else {
        input.finger_pressed(id, at);
      }
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      if (is_pointer) {
        input.pointer_motion(at - input.pointer());
        input.pointer_moved(at);
      } else {
        input.finger_moved(id, at);
      }
    } else if (is_pointer) {
      input.pointer_moved(at);
      input.pointer_released();
      in.pointer_down_ = false;
      in.finger_.reset();
    } else {
      input.finger_released(id, at);
    }
  }
  return EM_TRUE;
}

EM_BOOL WebInput::on_mouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (!in.engine_ || in.finger_) return EM_FALSE;
  engine::Input& input = in.engine_->input();
  const Vec2 screen = in.canvas_.size();
  const Vec2 at = in.to_pixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: {
      in.touch_play_ = false;
      // Presses on ads are theirs (in mouse look the crosshair is where the player points), and under a
      // full-screen ad the game sees no mouse at all.
      const Vec2 pointed = in.look_.looking() && !in.covered() ? screen * 0.5f : at;
      if (event->button == 0 && (media::AdLayout::press(*in.engine_, pointed, screen) || in.covered()))
        return EM_TRUE;
      if (event->button == 2) input.key_pressed(Key::MouseRight);
      if (event->button != 0) return EM_TRUE;
      if (in.look_.press(*in.engine_, at, screen, false)) in.pointer_down_ = true;
      // The click that takes the mouse asks the browser for the pointer at once, inside the click.
      if (in.look_.wanted() && !in.locked_) {
        in.lock_asked_ = true;
        emscripten_request_pointerlock(in.canvas_.selector().c_str(), EM_TRUE);
      }
      return EM_TRUE;
    }
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (in.covered()) return EM_TRUE;
      if (event->button == 2 && input.key_held(Key::MouseRight)) input.key_released(Key::MouseRight);
      if (event->button != 0) return EM_FALSE;
      if (input.key_held(Key::MouseLeft)) input.key_released(Key::MouseLeft);
      if (!in.pointer_down_) return EM_FALSE;
      input.pointer_released();
      in.pointer_down_ = false;
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: {
      if (in.covered()) return EM_FALSE;
      const double ratio = in.canvas_.pixel_ratio();
      const Vec2 delta{static_cast<float>(event->movementX * ratio),
                       static_cast<float>(event->movementY * ratio)};
      in.look_.motion(*in.engine_, at, delta, screen);
      return EM_FALSE;
    }
    default:
      return EM_FALSE;
  }
}

EM_BOOL WebInput::on_key(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  // The browser's own shortcuts (reload, new tab, zoom) stay the browser's.
  if (!in.engine_ || event->ctrlKey || event->metaKey || event->altKey) return EM_FALSE;
  const std::optional<Key> key = key_for(event->code);
  if (!key) return EM_FALSE;
  // A key held down repeats, but it is one press: a repeat neither closes an ad (once its close control
  // shows) nor reaches the game, so that one press of Escape never both closes the ad and resumes.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && *key == Key::Escape && in.covered()) {
    if (!event->repeat) in.engine_->services().ad_network().close_fullscreen();
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (!event->repeat) {
      if (*key == Key::Escape) in.look_.let_go();  // and the game hears it too
      in.engine_->input().key_pressed(*key);
    }
  } else {
    in.engine_->input().key_released(*key);
  }
  // F11 stays the browser's full screen.
  return *key == Key::F11 ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebInput::on_blur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* self) {
  static_cast<WebInput*>(self)->release_all();
  return EM_FALSE;
}

EM_BOOL WebInput::on_pointer_lock(int /*type*/, const EmscriptenPointerlockChangeEvent* event, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  in.lock_asked_ = false;
  const bool was_locked = in.locked_;
  in.locked_ = event->isActive != 0;
  // The browser ended the lock (its own Escape) without this page asking: the player let go of the mouse.
  if (was_locked && !in.locked_ && !in.unlocking_) in.look_.let_go();
  if (!in.locked_) in.unlocking_ = false;
  return EM_FALSE;
}

}  // namespace app::web
