/*
 * Looks the label up afresh in each late update; a missing or inactive camera, no Captions
 * component, no hit or an object without a caption all leave `caption` null, which empties the
 * text.
 */
#include "platform/ui/AimCaption.h"

#include "platform/core/Engine.h"
#include "platform/ui/Captions.h"

namespace engine {

BARBER_REGISTER(AimCaption);

void AimCaption::on_late_update() {
  const SceneObject* cam = camera.get();
  const Captions* captions = engine().find_single<Captions>();
  const std::string* caption = nullptr;
  if (cam && cam->active_in_hierarchy() && captions) {
    const Transform& view = cam->transform();
    if (const auto hit = engine().physics().raycast(view.position(), view.forward(), distance))
      caption = captions->of(hit->object());
  }
  text = caption ? *caption : std::string();
}

}  // namespace engine
