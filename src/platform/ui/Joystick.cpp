/*
 * Turns pointer positions into a stick value. Press and drag both go through follow, which
 * measures from the centre of the object's screen rectangle, and then through set_value, which
 * limits the length. The value depends on where the pointer is now, not on where the press began,
 * so a press off centre deflects the stick at once.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void Joystick::set_value(const Vec2& value) {
  Vec2 v{std::isnan(value.x) ? 0.0f : value.x, std::isnan(value.y) ? 0.0f : value.y};
  const float length = glm::length(v);
  if (std::isinf(length)) {
    // An infinite axis points straight along itself.
    v = {std::isinf(v.x) ? std::copysign(1.0f, v.x) : 0.0f,
         std::isinf(v.y) ? std::copysign(1.0f, v.y) : 0.0f};
    v /= glm::length(v);
  } else if (length > 1) {
    v /= length;
  }
  value_ = v;
}

void Joystick::on_create() {
  // Written as a negation so that a NaN radius is reported too.
  if (!(radius > 0))
    world().log().error("Joystick on '" + printable(object().path()) + "': radius " + std::to_string(radius) +
                        " is not positive; the stick will not move");
}

void Joystick::pointer_down(const Vec2& position) {
  held_ = true;
  follow(position);
}

void Joystick::pointer_drag(const Vec2& position) {
  // A drag without a press before it changes nothing.
  if (held_) follow(position);
}

void Joystick::pointer_up(const Vec2& /*position*/, bool /*over*/) {
  held_ = false;
  value_ = {0, 0};
}

void Joystick::follow(const Vec2& position) {
  const float pixels = radius * world().ui().scale();
  // Leaves the value as it was when there is no positive length to divide by.
  if (!(pixels > 0)) return;
  const Vec2 offset = position - world().ui().screen_rect(object()).centre();
  // With radius 100 and scale 2, a pointer 100 pixels right of and 100 above the centre gives
  // (0.5, 0.5).
  set_value(Vec2{offset.x, -offset.y} / pixels);  // screen y grows down, the stick's y grows forward
}

}  // namespace engine
