#pragma once
// Lets spray particles recolour the part of the customer it sits on.
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {
class Renderer;
}

class BodyColor : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<BodyColor>& c);

  /// The renderer of this object, taken on the first frame.
  engine::Ref<engine::Renderer> customerRenderer;

  void on_first_frame() override;
  void on_particle_hit(engine::SceneObject& other) override;
};
