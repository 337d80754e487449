#include "platform/ui/UiAnimation.h"

#include "platform/core/Engine.h"

namespace engine {

void UiAnimation::on_update() {
  elapsed_ += static_cast<float>(engine().time().unscaled_delta());
}

}  // namespace engine
