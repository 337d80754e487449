#pragma once
// An on-screen stick for touch movement: while the pointer holds it, its value
// follows the drag from the stick's centre, one radius giving full deflection;
// it springs back to zero on release.
#include "platform/ui/UiElement.h"

namespace engine {

class Joystick : public UiElement {
 public:
  static void describe(ClassBuilder<Joystick>& c) {
    describe_base(c);
    c.field("radius", &Joystick::radius).state("value", &Joystick::value_).state("held", &Joystick::held_);
  }

  /// Drag distance for full deflection, in reference units.
  float radius = 100;

  /// Each axis in -1..1 with length at most 1; x right, y up (forward).
  const Vec2& value() const { return value_; }
  /// Sets the value as a drag would, clamped to length 1; NaN axes read as 0. For scripts and tests.
  void set_value(const Vec2& value);
  /// The pointer holds the stick.
  bool held() const { return held_; }

  /// A radius that is not positive is a data error: the stick then stays at zero.
  void on_create() override;

  // Pointer events from the UiSystem, as described on UiElement.
  bool is_control() const override { return true; }
  void pointer_down(const Vec2& position) override;
  void pointer_drag(const Vec2& position) override;
  void pointer_up(const Vec2& position, bool over) override;

 private:
  void follow(const Vec2& position);

  Vec2 value_{0, 0};
  bool held_ = false;
};

}  // namespace engine
