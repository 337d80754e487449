#include "platform/ui/UiButton.h"

namespace engine {

BARBER_REGISTER(UiButton);

bool UiButton::press() {
  if (!is_active_and_enabled() || !interactable) return false;
  invoke_all(on_press);
  return true;
}

void UiButton::pointer_down(const Vec2& /*position*/) {
  held_ = interactable;
}

void UiButton::pointer_up(const Vec2& /*position*/, bool over) {
  const bool was_held = held_;
  held_ = false;
  if (was_held && over) press();
}

}  // namespace engine

namespace engine {

void UiButton::on_update() {
  if (held_ && interactable && !on_hold.empty()) invoke_all(on_hold);
}

}  // namespace engine
