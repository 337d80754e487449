/*
 * Turns pointer releases and shortcut keys into presses. Both routes end in press(), which checks
 * that the button is live and interactable, counts the press and runs the wiring. Pointer and key
 * holds are kept apart, and either one drives on_hold each update.
 */
#include "platform/ui/UiButton.h"

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/Checked.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"

namespace engine {

void UiButton::on_create() {
  if (shortcut.empty()) return;
  shortcut_key_ = key_from_name(shortcut);
  if (!shortcut_key_)
    world().log().error(field_label(*this, &shortcut) + ": '" + printable(shortcut) + "' is no key (on " +
                        printable(object().path()) + "); the button has no shortcut");
}

void UiButton::on_disable() {
  // The base class ends a pointer hold by way of pointer_up, but nothing there clears the key
  // hold.
  key_held_ = false;
  UiElement::on_disable();
}

void UiButton::key_down() {
  // Set before the press: if the wiring disables this button, on_disable clears the hold and it
  // stays cleared.
  key_held_ = interactable;
  press();
}

bool UiButton::press() {
  if (!is_active_and_enabled() || !interactable) return false;
  // Counted first, so the wiring already sees this press in presses().
  ++presses_;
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
  if ((held_ || key_held_) && interactable && !on_hold.empty()) invoke_all(on_hold);
}

}  // namespace engine
