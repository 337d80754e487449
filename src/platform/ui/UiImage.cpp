/*
 * Limits the fill fraction, sending the loaded value through the same setter as later changes.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiImage::set_fill_amount(float amount) {
  // std::clamp would pass NaN through, so it is tested first.
  fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::on_create() {
  set_fill_amount(fill_amount_);
}

}  // namespace engine
