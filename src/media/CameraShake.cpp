#include "media/CameraShake.h"

#include <cmath>

namespace app::media {

void CameraShake::update(int vibrations, double now) {
  if (vibrations > seen_) started_ = now;
  seen_ = vibrations;
}

CameraView CameraShake::apply(const CameraView& view, double now) const {
  if (!shaking(now)) return view;
  const auto t = static_cast<float>(now - started_);
  const float fade = 1 - t / static_cast<float>(kDuration);
  const float a = 0.035f * fade * fade;
  // Incommensurate frequencies, so the shake does not look like a plain wobble.
  const engine::Vec3 offset{a * std::sin(t * 97.0f), a * std::sin(t * 83.0f + 1.3f), 0};
  return view.shaken(offset, 1.5f * fade * std::sin(t * 71.0f + 0.4f));
}

}  // namespace app::media
