#include "media/DrawScale.h"

#include <algorithm>

namespace app::media {

DrawScale::DrawScale(double ceiling) : ceiling_(std::max(kFloor, ceiling)), ratio_(ceiling_) {}

void DrawScale::set_ceiling(double ceiling) {
  ceiling_ = std::max(kFloor, ceiling);
  ratio_ = std::min(ratio_, ceiling_);
}

double DrawScale::second(double frame_rate) {
  ++since_raise_;
  if (hold_ > 0) --hold_;
  if (frame_rate < kSlowRate) {
    smooth_ = 0;
    // The pixels a frame costs go with the square of the ratio: a fifth less ratio is a third less work.
    ratio_ = std::max(kFloor, ratio_ * 0.8);
    if (since_raise_ <= 2) hold_ = kHoldSeconds;
  } else if (frame_rate >= kSmoothRate) {
    if (++smooth_ >= kSmoothSeconds && hold_ == 0 && ratio_ < ceiling_) {
      ratio_ = std::min(ceiling_, ratio_ * 1.15);
      smooth_ = 0;
      since_raise_ = 0;
    }
  } else {
    smooth_ = 0;
  }
  return ratio_;
}

}  // namespace app::media
