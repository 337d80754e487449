/*
 * Turns show and hide requests into the activity of the component's own object.
 */
#include "platform/core/ActiveSwitch.h"

#include "platform/core/SceneObject.h"

namespace engine {

void ActiveSwitch::show() {
  object().set_active(true);
}

void ActiveSwitch::hide() {
  object().set_active(false);
}

}  // namespace engine
