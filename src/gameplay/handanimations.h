#pragma once
// Fires hand-pose triggers on the player's hand from keyboard keys: the first
// key pressed down in a frame, in table order, and no other.
#include <cstdint>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {
class AnimationController;
}

class handanimations : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<handanimations>& c);
  handanimations();

  /// The controller on this object, taken on the first frame.
  engine::Ref<engine::AnimationController> anim;
  // Hashes of the trigger parameters named like each field, computed at construction.
  std::int32_t Idle, Point, GrabLarge, GrabSmall, GrabStickUp, GrabStickFront, ThumbUp, Fist, Gun, GunShoot,
      PushButton, Spread, MiddleFinger, Peace, OK, Phone, Rock, Natural, Number3, Number4;

  void on_first_frame() override;
  void on_update() override;
};
