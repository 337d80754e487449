#pragma once
// Base of every UI piece (text, image, button, slider, joystick). It registers
// with the engine's UiSystem while active and enabled, which is what makes it
// drawn and hit by the pointer. On its own it is an invisible raycast target,
// for example a blocker behind a popup.
#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class UiElement : public Component {
 public:
  template <class T>
  static void describe_base(ClassBuilder<T>& c) {
    c.field("raycast_target", &UiElement::raycast_target).field("colour", &UiElement::colour);
  }
  static void describe(ClassBuilder<UiElement>& c) { describe_base(c); }

  /// Whether a pointer press can land on this element (and so not reach the 3D scene).
  bool raycast_target = true;
  /// Tint the front end draws the element with.
  Colour colour;

  /// Joins the UiSystem while live: only live elements are drawn and hit.
  void on_enable() override;
  /// Leaves the UiSystem; a hold or hover in progress ends with it.
  void on_disable() override;

  // Pointer events from the UiSystem; controls override them.
  /// A control handles presses that land on it or on a child element without a control of its own.
  virtual bool is_control() const { return false; }
  /// A press landed here; the control holds the pointer until the release.
  virtual void pointer_down(const Vec2& /*position*/) {}
  /// The held pointer moved.
  virtual void pointer_drag(const Vec2& /*position*/) {}
  /// The held pointer was released, over this control or elsewhere; also sent when a hold is cancelled.
  virtual void pointer_up(const Vec2& /*position*/, bool /*over*/) {}
  /// The pointer came over this control or left it.
  virtual void pointer_hover(bool /*over*/) {}

 private:
  friend class UiSystem;
  int ui_slot_ = -1;  // its place in the UiSystem's list while live
};

}  // namespace engine
