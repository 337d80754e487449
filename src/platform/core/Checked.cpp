/*
 * Switches a referenced object's activity, skipping an empty reference without logging, unlike
 * checked_ref.
 */
#include "platform/core/Checked.h"

#include "platform/core/SceneObject.h"

namespace engine {

void set_active(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->set_active(active);
}

}  // namespace engine
