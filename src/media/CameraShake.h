#pragma once
// The desktop's answer to "vibrate": each new vibration the game asks for
// shakes the camera briefly. The shake is a function of time since it began,
// so frames at a fixed step always shake the same way.
#include "media/CameraView.h"

namespace app::media {

class CameraShake {
 public:
  /// Seconds a shake lasts; it fades out over them.
  static constexpr double kDuration = 0.35;

  /// Starts a shake when the vibration count grew since the last call.
  void update(int vibrations, double now);
  /// The view moved by the shake at `now` (the same view when no shake is running).
  CameraView apply(const CameraView& view, double now) const;
  /// A shake is under way.
  bool shaking(double now) const { return started_ >= 0 && now - started_ < kDuration; }

 private:
  int seen_ = 0;
  double started_ = -1;
};

}  // namespace app::media
