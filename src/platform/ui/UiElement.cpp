#include "platform/ui/UiElement.h"

#include "platform/core/Engine.h"

namespace engine {

void UiElement::on_enable() {
  engine().ui().add(*this);
}

void UiElement::on_disable() {
  engine().ui().remove(*this);
}

}  // namespace engine
