#include "platform/ui/AimCaption.h"

#include "platform/core/Engine.h"
#include "platform/ui/Caption.h"

namespace engine {

BARBER_REGISTER(AimCaption);

void AimCaption::on_late_update() {
  const SceneObject* cam = camera.get();
  const Caption* caption = nullptr;
  if (cam && cam->active_in_hierarchy()) {
    const Transform& view = cam->transform();
    if (const auto hit = engine().physics().raycast(view.position(), view.forward(), distance))
      caption = Caption::of(hit->object());
  }
  text = caption ? caption->text : std::string();
}

}  // namespace engine
