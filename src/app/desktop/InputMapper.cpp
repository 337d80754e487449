#include "app/desktop/InputMapper.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace app::desktop {

using engine::Key;
using engine::Vec2;

std::optional<Key> InputMapper::key_for(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::LeftShift;
    case SDLK_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
}

bool InputMapper::wants_mouse_look(engine::Engine& engine) const {
  return engine.cursor().lock_mode() == engine::CursorLockMode::Locked && !left_look_;
}

void InputMapper::follow_cursor(engine::Engine& engine) {
  if (engine.cursor().lock_mode() != engine::CursorLockMode::Locked) left_look_ = false;
}

void InputMapper::release_all(engine::Engine& engine) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (engine.input().key_held(static_cast<Key>(k))) engine.input().key_released(static_cast<Key>(k));
  if (pointer_down_) engine.input().pointer_released();
  pointer_down_ = false;
  finger_.reset();
}

void InputMapper::press(engine::Engine& engine, const Vec2& position, const Vec2& screen) {
  if (left_look_ && engine.cursor().lock_mode() == engine::CursorLockMode::Locked) {
    // Clicking into the 3D view goes back to mouse look; a click on the UI is still a click.
    if (!engine.ui().element_at(position)) {
      left_look_ = false;
      return;
    }
  }
  // In mouse look the crosshair at the centre is what the player points with.
  const Vec2 at = wants_mouse_look(engine) ? screen * 0.5f : position;
  engine.input().pointer_pressed(at);
  pointer_down_ = true;
}

InputMapper::Action InputMapper::handle(const SDL_Event& event, engine::Engine& engine,
                                        float pixels_per_point, const Vec2& screen) {
  engine::Input& input = engine.input();
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_KEYDOWN: {
      if (event.key.keysym.sym == SDLK_ESCAPE && wants_mouse_look(engine)) left_look_ = true;
      if (const auto k = key_for(event.key.keysym.sym)) input.key_pressed(*k);
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) return Action::ToggleFullscreen;
      return Action::None;
    }
    case SDL_KEYUP:
      if (const auto k = key_for(event.key.keysym.sym)) input.key_released(*k);
      return Action::None;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return Action::None;  // fingers come as finger events
      // Out of mouse look by Escape, the game still thinks it looks: it gets no motion to turn by.
      const bool looking_paused = left_look_ && engine.cursor().lock_mode() == engine::CursorLockMode::Locked;
      if (!looking_paused)
        input.pointer_motion(
            Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) *
            pixels_per_point);
      // In mouse look the pointer is the crosshair at the centre, for hovering as for pressing.
      input.pointer_moved(wants_mouse_look(engine)
                              ? screen * 0.5f
                              : Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) *
                                    pixels_per_point);
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return Action::None;
      press(engine,
            Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * pixels_per_point,
            screen);
      return Action::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return Action::None;
      if (pointer_down_ && !finger_) {
        input.pointer_released();
        pointer_down_ = false;
      }
      return Action::None;
    case SDL_FINGERDOWN: {
      if (finger_ || pointer_down_) return Action::None;  // one pointer at a time
      finger_ = event.tfinger.fingerId;
      const Vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
      input.pointer_moved(at);
      press(engine, at, screen);
      if (!pointer_down_) finger_.reset();
      return Action::None;
    }
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == event.tfinger.fingerId) {
        input.pointer_moved({event.tfinger.x * screen.x, event.tfinger.y * screen.y});
        input.pointer_motion({event.tfinger.dx * screen.x, event.tfinger.dy * screen.y});
      }
      return Action::None;
    case SDL_FINGERUP:
      if (finger_ && *finger_ == event.tfinger.fingerId) {
        input.pointer_moved({event.tfinger.x * screen.x, event.tfinger.y * screen.y});
        input.pointer_released();
        pointer_down_ = false;
        finger_.reset();
      }
      return Action::None;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all(engine);
      return Action::None;
    default:
      return Action::None;
  }
}

}  // namespace app::desktop
