#pragma once
// A text that names what the view is aimed at: every frame, after the camera
// has moved, a ray from the camera's centre (as long as the game's own aim
// ray) finds the first collider in front, and the text becomes that object's
// caption from the scene's Captions, or empty when it has none or nothing is
// within reach.
#include "platform/core/Ref.h"
#include "platform/ui/UiText.h"

namespace engine {

class AimCaption : public UiText {
 public:
  static void describe(ClassBuilder<AimCaption>& c) {
    describe_text(c);
    c.field("camera", &AimCaption::camera).field("distance", &AimCaption::distance);
  }

  /// The view the ray starts from, along its forward axis.
  Ref<SceneObject> camera;
  /// How far the ray reaches, in scene units.
  float distance = 2;

  void on_late_update() override;
};

}  // namespace engine
