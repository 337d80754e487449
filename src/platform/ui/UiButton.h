#pragma once
// A button: a press that starts on it and is released over it runs its wiring
// once. A release elsewhere cancels, as players expect from touch screens.
// A button may also have a keyboard shortcut: the key does what a press at
// the button's centre would, so it reaches only a button the pointer could
// reach there (not one under a panel), and holding the key holds the button.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/object/Wiring.h"
#include "platform/ui/UiElement.h"

namespace engine {

class UiButton : public UiElement {
 public:
  static void describe(ClassBuilder<UiButton>& c) {
    describe_base(c);
    c.field("interactable", &UiButton::interactable)
        .field("on_press", &UiButton::on_press)
        .field("on_hold", &UiButton::on_hold)
        .field("shortcut", &UiButton::shortcut)
        .state("hovered", &UiButton::hovered_)
        .state("held", &UiButton::held_)
        .state("key_held", &UiButton::key_held_)
        .operation("press", &UiButton::press_operation);
  }

  /// A button that is not interactable still takes presses (nothing behind it is tapped) but does nothing.
  bool interactable = true;
  /// Run in order on each press.
  std::vector<Wiring> on_press;
  /// Run in order every frame while the button is held (controls that act as long as they are held down).
  std::vector<Wiring> on_hold;
  /// The name of the key that presses the button ("Escape", "Space", "MouseRight", ...); empty for none.
  std::string shortcut;

  /// Runs the wiring; false, with nothing run, when the button is not live or not interactable.
  bool press();
  /// Presses that ran the wiring so far, for what the UI says about a press.
  std::uint64_t presses() const { return presses_; }

  /// The pointer is over the button (for the desktop front end's highlight).
  bool hovered() const { return hovered_; }
  /// A press started on the button (or its key went down) and has not ended yet.
  bool held() const { return held_ || key_held_; }
  /// The shortcut as a key; nullopt without one (an unknown name is logged when the button is created).
  std::optional<Key> shortcut_key() const { return shortcut_key_; }
  /// The shortcut went down (the press runs at once) or is still held, from the UiSystem.
  void key_down();
  /// The shortcut was let go, or the button can no longer be reached.
  void key_up() { key_held_ = false; }

  // Pointer events from the UiSystem, as described on UiElement.
  bool is_control() const override { return true; }
  void pointer_down(const Vec2& position) override;
  void pointer_up(const Vec2& position, bool over) override;
  void pointer_hover(bool over) override { hovered_ = over; }
  void on_create() override;
  void on_disable() override;
  void on_update() override;

 private:
  /// press() for wiring and scripts, which have no use for the result.
  void press_operation() { press(); }

  bool hovered_ = false;
  bool held_ = false;
  bool key_held_ = false;
  std::uint64_t presses_ = 0;
  std::optional<Key> shortcut_key_;
};

}  // namespace engine
