#include "app/web/WebInput.h"

#include <cstring>
#include <string_view>

#include "app/web/WebCanvas.h"
#include "platform/core/Engine.h"

namespace app::web {

using engine::Key;
using engine::Vec2;

WebInput::WebInput(WebCanvas& canvas) : canvas_(canvas) {
  const char* target = canvas_.selector().c_str();
  // Taken by the game (true): no scrolling, no zoom, no mouse events made up from touches.
  emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebInput::on_touch);
  emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebInput::on_mouse);
  emscripten_set_mousemove_callback(target, this, EM_TRUE, &WebInput::on_mouse);
  // A button let go outside the canvas must still end the press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::on_blur);
}

WebInput::~WebInput() {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::attach(engine::Engine* engine) {
  engine_ = engine;
  pointer_down_ = false;
  finger_.reset();
}

std::optional<Key> WebInput::key_for(const char* code) {
  const std::string_view c = code ? code : "";
  if (c.size() == 4 && c.starts_with("Key") && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
  if (c.size() == 6 && c.starts_with("Digit") && c[5] >= '0' && c[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (c[5] - '0'));
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {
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
  };
  for (const Named& n : kNamed)
    if (n.code == c) return n.key;
  return std::nullopt;
}

Vec2 WebInput::to_pixels(long css_x, long css_y) const {
  const float ratio = static_cast<float>(canvas_.pixel_ratio());
  return Vec2(static_cast<float>(css_x), static_cast<float>(css_y)) * ratio;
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

void WebInput::press(const Vec2& at) {
  engine_->input().pointer_moved(at);
  engine_->input().pointer_pressed(at);
  pointer_down_ = true;
}

void WebInput::release(const Vec2& at) {
  engine_->input().pointer_moved(at);
  engine_->input().pointer_released();
  pointer_down_ = false;
}

EM_BOOL WebInput::on_touch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (!in.engine_) return EM_TRUE;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = in.to_pixels(t.targetX, t.targetY);
    const int id = static_cast<int>(t.identifier);
    engine::Input& input = in.engine_->input();
    const bool is_pointer = in.finger_ && *in.finger_ == id;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // The first finger down is the pointer; the ones that touch while it is down are fingers of their own.
      if (!in.pointer_down_) {
        in.finger_ = id;
        in.press(at);
      } else {
        input.finger_pressed(id, at);
      }
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      if (is_pointer) {
        const Vec2 before = input.pointer();
        input.pointer_moved(at);
        input.pointer_motion(at - before);
      } else {
        input.finger_moved(id, at);
      }
    } else if (is_pointer) {
      in.release(at);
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
  const Vec2 at = in.to_pixels(event->targetX, event->targetY);
  engine::Input& input = in.engine_->input();
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0) return EM_FALSE;
      in.press(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0 || !in.pointer_down_) return EM_FALSE;
      in.release(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: {
      const float ratio = static_cast<float>(in.canvas_.pixel_ratio());
      input.pointer_motion(Vec2(static_cast<float>(event->movementX), static_cast<float>(event->movementY)) *
                           ratio);
      input.pointer_moved(at);
      return EM_TRUE;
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
  if (type == EMSCRIPTEN_EVENT_KEYDOWN)
    in.engine_->input().key_pressed(*key);
  else
    in.engine_->input().key_released(*key);
  // F11 stays the browser's full screen.
  return *key == Key::F11 ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebInput::on_blur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* self) {
  static_cast<WebInput*>(self)->release_all();
  return EM_FALSE;
}

}  // namespace app::web
