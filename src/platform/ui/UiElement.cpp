/*
 * Keeps the UiSystem's list in step with the element's enabled state. An override must call these
 * too, as UiButton::on_disable does.
 */
#include "platform/ui/UiElement.h"

#include "platform/object/World.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void UiElement::on_enable() {
  world().ui().add(*this);
}

void UiElement::on_disable() {
  world().ui().remove(*this);
}

}  // namespace engine
