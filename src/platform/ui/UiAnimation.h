#pragma once
// A looping or one-shot UI effect that game code switches on and off with the
// component's enabled flag (a pulsing "tap here" hint, a shaking wrong choice,
// a panel sliding in). The engine keeps the clock; the front end turns kind,
// speed and elapsed into the object's drawn offset or scale.
#include <cstdint>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class UiAnimation : public Component {
 public:
  BARBER_MEMBER_ENUM_NAMED(Kind, (Pulse, "pulse"), (Shake, "shake"), (SlideIn, "slide_in"));

  static void describe(ClassBuilder<UiAnimation>& c) {
    c.field("kind", &UiAnimation::kind)
        .field("speed", &UiAnimation::speed)
        .state("elapsed", &UiAnimation::elapsed_);
  }

  Kind kind = Kind::Pulse;
  /// Cycles (pulse, shake) or run-throughs (slide in) per second.
  float speed = 1;

  /// Seconds since the animation was last switched on.
  float elapsed() const { return elapsed_; }

  /// Each switch-on starts the animation from its beginning.
  void on_enable() override { elapsed_ = 0; }
  /// Counts unscaled time: menus shown while the game is paused (time scale 0) still animate.
  void on_update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace engine
