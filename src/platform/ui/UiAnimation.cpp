/*
 * Advances the clock by each update's unscaled step; `speed` is not applied to `elapsed` here.
 */
#include "platform/ui/UiAnimation.h"

#include "platform/object/World.h"
#include "platform/time/GameTime.h"

namespace engine {

void UiAnimation::on_update() {
  elapsed_ += static_cast<float>(world().time().unscaled_delta());
}

}  // namespace engine
