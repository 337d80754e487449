/*
 * Translates SDL events into engine input and decides when the mouse is locked to turn the view.
 * handle() takes one event at a time and passes left clicks and touches to press(), which either
 * presses the pointer or, for a click on the open view, only sets `wanted_`. update_look() later
 * turns that wish into `looking_`, so events act on the state of the last update. `pointer_down_`
 * and `finger_` keep a touch from starting while the pointer is already held.
 */
#include "app/desktop/InputMapper.h"

#include "platform/core/Engine.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/ui/UiSystem.h"

namespace app::desktop {

using engine::Key;
using engine::Vec2;

std::optional<Key> InputMapper::key_for(SDL_Keycode key) {
  // Relies on the engine's letters and digits running in the same unbroken order as SDL's: SDLK_c
  // is 2 past SDLK_a, so it gives Key::A + 2.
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
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    default:
      return std::nullopt;
  }
}

bool InputMapper::can_look(engine::Engine& engine) {
  const auto* view = engine.find_single<engine::FirstPersonController>();
  return view && view->is_active_and_enabled() && !engine.ui().element_at(engine.ui().screen_size() * 0.5f);
}

void InputMapper::update_look(engine::Engine& engine, bool focused) {
  engine::Cursor& cursor = engine.cursor();
  // The game locked or freed the cursor itself (a scene starts with it free): that is the player's wish now.
  if (cursor.lock_mode() != written_) wanted_ = cursor.lock_mode() == engine::CursorLockMode::Locked;
  // `wanted_` outlives a panel over the centre or a loss of focus, so looking resumes by itself
  // once those pass.
  looking_ = wanted_ && focused && can_look(engine);
  cursor.set_lock_mode(looking_ ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  cursor.set_visible(!looking_);
  // Remembered so that the next update can tell a change made by the game from this one.
  written_ = cursor.lock_mode();
}

std::string InputMapper::hint(engine::Engine& engine, bool focused) const {
  // The hint appears only when a mouse click on the view would start mouse look.
  if (!focused || looking_ || finger_ || !can_look(engine)) return {};
  return "Click to look around";
}

void InputMapper::release_all(engine::Engine& engine) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (engine.input().key_held(static_cast<Key>(k))) engine.input().key_released(static_cast<Key>(k));
  if (pointer_down_) engine.input().pointer_released();
  pointer_down_ = false;
  // With the finger forgotten, its later motion and lift events are ignored.
  finger_.reset();
}

void InputMapper::press(engine::Engine& engine, const Vec2& position, const Vec2& screen) {
  if (looking_) {
    // In mouse look the crosshair at the centre is what the player points with.
    engine.input().key_pressed(Key::MouseLeft);
    engine.input().pointer_pressed(screen * 0.5f);
    pointer_down_ = true;
    return;
  }
  // `finger_` is set before a touch gets here, so touches press the pointer and do not ask for the
  // lock. On a locking click `pointer_down_` stays false, so letting the button go releases no
  // pointer.
  if (!finger_ && can_look(engine) && !engine.ui().element_at(position)) {
    wanted_ = true;  // the click that takes the mouse into the view does nothing else
    return;
  }
  engine.input().pointer_pressed(position);
  pointer_down_ = true;
}

InputMapper::Action InputMapper::handle(const SDL_Event& event, engine::Engine& engine,
                                        float pixels_per_point, const Vec2& screen) {
  engine::Input& input = engine.input();
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_KEYDOWN: {
      if (event.key.keysym.sym == SDLK_ESCAPE)
        wanted_ = false;  // lets go of the mouse, and the game hears it
      if (const auto k = key_for(event.key.keysym.sym)) input.key_pressed(*k);
      // A held F11 repeats its key-down event; only the first one switches, or the window would
      // flip back and forth.
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) return Action::ToggleFullscreen;
      return Action::None;
    }
    case SDL_KEYUP:
      if (const auto k = key_for(event.key.keysym.sym)) input.key_released(*k);
      return Action::None;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return Action::None;  // fingers come as finger events
      if (!looking_) {
        // With 2 pixels per point, (100, 50) in the window becomes (200, 100) in the drawable.
        input.pointer_moved(Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) *
                            pixels_per_point);
        return Action::None;
      }
      // In mouse look motion turns the view, and the pointer is the crosshair, for hovering as for pressing.
      input.pointer_motion(
          Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) *
          pixels_per_point);
      input.pointer_moved(screen * 0.5f);
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as mouse events under this id; the finger cases below already
      // handle it.
      if (event.button.which == SDL_TOUCH_MOUSEID) return Action::None;
      if (event.button.button == SDL_BUTTON_RIGHT) input.key_pressed(Key::MouseRight);
      if (event.button.button == SDL_BUTTON_LEFT)
        press(engine,
              Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * pixels_per_point,
              screen);
      return Action::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return Action::None;
      if (event.button.button == SDL_BUTTON_RIGHT) input.key_released(Key::MouseRight);
      if (event.button.button != SDL_BUTTON_LEFT) return Action::None;
      // press() sets this key only in mouse look. The key itself is checked rather than
      // `looking_`, which may have changed since the press.
      if (input.key_held(Key::MouseLeft)) input.key_released(Key::MouseLeft);
      // A button let go while a finger holds the pointer must not end the finger's press.
      if (pointer_down_ && !finger_) {
        input.pointer_released();
        pointer_down_ = false;
      }
      return Action::None;
    case SDL_FINGERDOWN: {
      if (finger_ || pointer_down_) return Action::None;  // one pointer at a time
      finger_ = event.tfinger.fingerId;
      // SDL gives finger positions as fractions of the window: 0.25 across a drawable 1280 pixels
      // wide is 320.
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
      // Other fingers are ignored. Moving the pointer first makes the release happen where the
      // finger left.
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
