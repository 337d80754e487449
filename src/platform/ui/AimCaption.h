#pragma once
// A text that names what the view is aimed at: every frame, after the camera
// has moved, a ray from the camera's centre (as long as the game's own aim
// ray) finds the first collider in front, and the text becomes that object's
// caption from the scene's Captions, or empty when it has none or nothing is
// within reach. A tap into the scene (a press let go where it went down, not
// the start of a drag to look around) that met a captioned thing beyond reach
// which nothing there heard says `too_far` ("Get closer") for a moment
// instead, so that a tap from across the room is not met with silence.
#include "platform/object/Ref.h"
#include "platform/ui/UiText.h"

namespace engine {

class AimCaption : public UiText {
 public:
  static void describe(ClassBuilder<AimCaption>& c) {
    describe_text(c);
    c.field("camera", &AimCaption::camera)
        .field("distance", &AimCaption::distance)
        .field("too_far", &AimCaption::too_far)
        .field("too_far_seconds", &AimCaption::too_far_seconds);
  }

  /// The view the ray starts from, along its forward axis.
  Ref<SceneObject> camera;
  /// How far the ray reaches, in scene units.
  float distance = 2;
  /// Said after a press that met a captioned thing beyond `distance` which nothing there heard; empty says
  /// nothing.
  std::string too_far;
  /// Seconds of game time that `too_far` shows.
  float too_far_seconds = 1.5f;

  void on_late_update() override;

 private:
  /// A press beyond reach that becomes a tap if let go where it went down.
  void follow_press_beyond_reach();

  std::uint64_t taps_seen_ = 0;
  bool pressed_beyond_reach_ = false;  // such a press is held
  Vec2 pressed_at_{0, 0};
  double too_far_until_ = -1;  // game time until which `too_far` shows
};

}  // namespace engine
