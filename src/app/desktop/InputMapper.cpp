/*
 * Turns SDL events into calls on the engine's Input, one event at a time through handle, which
 * hands anything concerning the window itself back as an Action. The mouse and the first finger
 * share a single engine pointer: pointer_down_ records that its press is held, and finger_ records
 * which finger owns it, if one does. Mouse look is left to look_, which sees presses, motion and
 * Escape as they arrive and is brought up to date once a frame by update_look.
 */
#include "app/desktop/InputMapper.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace app::desktop {

using engine::Key;
using engine::Vec2;

// Works in three passes whose order matters: the exceptions first, then the letter and digit
// ranges, then the other named keys. If the ranges came first, SDLK_w would give Key::W and never
// reach Key::Up.
std::optional<Key> InputMapper::key_for(SDL_Keycode key) {
  // W A S D walk, as the arrow keys do, and nothing else: the game's hand poses on those four letters are
  // on 1 to 4 instead, so that walking never changes the pose.
  switch (key) {
    case SDLK_w:
      return Key::Up;
    case SDLK_a:
      return Key::Left;
    case SDLK_s:
      return Key::Down;
    case SDLK_d:
      return Key::Right;
    case SDLK_1:
      return Key::W;
    case SDLK_2:
      return Key::A;
    case SDLK_3:
      return Key::S;
    case SDLK_4:
      return Key::D;
    default:
      break;
  }
  // Relies on Key listing A to Z in a row, in the same order as SDL's key codes. SDLK_e lies 4
  // past SDLK_a, so it gives the key 4 past Key::A.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  // Only 0 and 5 to 9 get this far, since 1 to 4 have already returned as pose letters. It needs
  // Num0 and the digits after it to be consecutive in Key.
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
  return MouseLook::can_look(engine);
}

void InputMapper::update_look(engine::Engine& engine, bool focused) {
  look_.update(engine, focused);
}

std::string InputMapper::hint(engine::Engine& engine, bool focused) const {
  return look_.hint(engine, focused, finger_.has_value());
}

// Goes through the whole Key range, so mouse buttons held as keys are let go as well. Only what is
// held gets a release, so the game hears none for a key that was up.
void InputMapper::release_all(engine::Engine& engine) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (engine.input().key_held(static_cast<Key>(k))) engine.input().key_released(static_cast<Key>(k));
  if (pointer_down_) engine.input().pointer_released();
  for (const engine::Finger& f : engine.input().fingers())
    if (f.held) engine.input().finger_released(f.id, f.position);
  // Forgetting the press and its finger means a mouse button that comes up later does not release
  // the pointer a second time.
  pointer_down_ = false;
  finger_.reset();
}

// Whether the press comes from a finger is read from finger_, so a touch must set finger_ before
// calling this. pointer_down_ is set only when look_ reports the press as one to be held;
// otherwise no pointer release is owed later.
void InputMapper::press(engine::Engine& engine, const Vec2& position, const Vec2& screen) {
  if (look_.press(engine, position, screen, finger_.has_value())) pointer_down_ = true;
}

InputMapper::Action InputMapper::handle(const SDL_Event& event, engine::Engine& engine,
                                        float pixels_per_point, const Vec2& screen) {
  engine::Input& input = engine.input();
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_KEYDOWN: {
      // A key held down repeats, but it is one press: the game hears it once, held until it is let go.
      if (event.key.repeat) return Action::None;
      if (event.key.keysym.sym == SDLK_ESCAPE) look_.let_go();  // and the game hears it too
      if (const auto k = key_for(event.key.keysym.sym)) input.key_pressed(*k);
      // F11 has already gone to the game as a key by now; the caller is asked to switch the window
      // as well.
      if (event.key.keysym.sym == SDLK_F11) return Action::ToggleFullscreen;
      return Action::None;
    }
    case SDL_KEYUP:
      if (const auto k = key_for(event.key.keysym.sym)) input.key_released(*k);
      return Action::None;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return Action::None;  // fingers come as finger events
      // SDL gives mouse positions and movement in window coordinates, so both are scaled to
      // drawable pixels. At 2 pixels per point, x = 100 becomes 200.
      look_.motion(
          engine,
          Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * pixels_per_point,
          Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) *
              pixels_per_point,
          screen);
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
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
      // No code in this class presses MouseLeft, so the key may well be up here and is released
      // only when held.
      if (input.key_held(Key::MouseLeft)) input.key_released(Key::MouseLeft);
      // While a finger owns the pointer, a mouse button coming up must not end that finger's
      // press.
      if (pointer_down_ && !finger_) {
        input.pointer_released();
        pointer_down_ = false;
      }
      return Action::None;
    case SDL_FINGERDOWN: {
      // SDL gives touch positions as fractions of the window, so they are multiplied by the
      // drawable size rather than by pixels_per_point. An x of 0.5 on a 1280 pixel wide screen
      // becomes 640.
      const Vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
      // The first finger is the pointer; one that touches while the pointer is down is a finger of its own.
      if (finger_ || pointer_down_) {
        input.finger_pressed(static_cast<long>(event.tfinger.fingerId), at);
        return Action::None;
      }
      // Claimed before press is called, because press looks at finger_ to tell a touch from a
      // mouse click.
      finger_ = event.tfinger.fingerId;
      input.pointer_moved(at);
      press(engine, at, screen);
      // The press was not taken as a held one, so the claim is dropped and the next touch can
      // become the pointer.
      if (!pointer_down_) finger_.reset();
      return Action::None;
    }
    case SDL_FINGERMOTION: {
      const Vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
      if (finger_ && *finger_ == event.tfinger.fingerId) {
        input.pointer_moved(at);
        // The movement is a fraction of the window too, and needs the same scaling as the
        // position.
        input.pointer_motion({event.tfinger.dx * screen.x, event.tfinger.dy * screen.y});
      } else {
        input.finger_moved(static_cast<long>(event.tfinger.fingerId), at);
      }
      return Action::None;
    }
    case SDL_FINGERUP: {
      const Vec2 at{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
      if (finger_ && *finger_ == event.tfinger.fingerId) {
        // The pointer moves first, so that the release happens where the finger was lifted and not
        // at its last reported motion.
        input.pointer_moved(at);
        input.pointer_released();
        pointer_down_ = false;
        finger_.reset();
      } else {
        input.finger_released(static_cast<long>(event.tfinger.fingerId), at);
      }
      return Action::None;
    }
    case SDL_WINDOWEVENT:
      // Key and button releases may go to another window once focus is gone, so whatever is held
      // is let go now.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all(engine);
      return Action::None;
    default:
      return Action::None;
  }
}

}  // namespace app::desktop
