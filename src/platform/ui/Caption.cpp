/*
 * Walks up from the object itself; a Caption that is disabled or inactive is passed over, so an
 * ancestor's may be returned instead.
 */
#include "platform/ui/Caption.h"

#include "platform/core/SceneObject.h"

namespace engine {

BARBER_REGISTER(Caption);

const Caption* Caption::of(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (const auto* c = o->get_component<Caption>(); c && c->is_active_and_enabled()) return c;
  return nullptr;
}

}  // namespace engine
