#pragma once
// Mono samples of one sound at the mixer's rate.
#include <vector>

namespace app::media {

struct SoundBuffer {
  /// Samples per second of every sound and of the output.
  static constexpr int kSampleRate = 44100;
  std::vector<float> samples;  // -1..1
  /// How long the sound lasts.
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace app::media
