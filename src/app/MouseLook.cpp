#include "app/MouseLook.h"

#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/ui/UiSystem.h"

namespace app {

using engine::Key;
using engine::Vec2;

bool MouseLook::can_look(engine::Engine& engine) {
  const auto* view = engine.find_single<engine::FirstPersonController>();
  return view && view->is_active_and_enabled() && !engine.ui().element_at(engine.ui().screen_size() * 0.5f);
}

void MouseLook::update(engine::Engine& engine, bool focused) {
  engine::Cursor& cursor = engine.cursor();
  // The game locked or freed the cursor itself (a scene starts with it free): that is the player's wish now.
  if (cursor.lock_mode() != written_) wanted_ = cursor.lock_mode() == engine::CursorLockMode::Locked;
  looking_ = wanted_ && focused && can_look(engine);
  cursor.set_lock_mode(looking_ ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  cursor.set_visible(!looking_);
  written_ = cursor.lock_mode();
}

std::string MouseLook::hint(engine::Engine& engine, bool focused, bool touching) const {
  if (!focused || looking_ || touching || !can_look(engine)) return {};
  return "Click to look around";
}

bool MouseLook::press(engine::Engine& engine, const Vec2& position, const Vec2& screen, bool finger) {
  if (looking_) {
    // In mouse look the crosshair at the centre is what the player points with.
    engine.input().key_pressed(Key::MouseLeft);
    engine.input().pointer_pressed(screen * 0.5f);
    return true;
  }
  if (!finger && can_look(engine) && !engine.ui().element_at(position)) {
    wanted_ = true;  // the click that takes the mouse into the view does nothing else
    return false;
  }
  engine.input().pointer_pressed(position);
  return true;
}

void MouseLook::motion(engine::Engine& engine, const Vec2& position, const Vec2& delta,
                       const Vec2& screen) const {
  engine::Input& input = engine.input();
  if (!looking_) {
    input.pointer_moved(position);
    return;
  }
  // In mouse look motion turns the view, and the pointer is the crosshair, for hovering as for pressing.
  input.pointer_motion(delta);
  input.pointer_moved(screen * 0.5f);
}

}  // namespace app
