/*
 * Turns each operation into a set_active call on the component's own object.
 */
#include "platform/object/ActiveSwitch.h"

#include "platform/object/SceneObject.h"

namespace engine {

void ActiveSwitch::show() {
  object().set_active(true);
}

void ActiveSwitch::hide() {
  object().set_active(false);
}

}  // namespace engine
