#pragma once
// The sound card, fed by a Mixer from SDL's audio thread. Without an audio
// device the game runs silent: open() says why and nothing else changes.
#include <string>

#include "media/Mixer.h"

namespace app::desktop {

class AudioOutput {
 public:
  /// Plays what `mixer` mixes; the mixer must outlive the output.
  explicit AudioOutput(media::Mixer& mixer) : mixer_(mixer) {}
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the default device and starts playing; false (silent) with `error` set.
  bool open(std::string& error);
  /// A device is playing.
  bool is_open() const { return device_ != 0; }

 private:
  static void callback(void* self, unsigned char* stream, int bytes);

  media::Mixer& mixer_;
  unsigned device_ = 0;
  bool subsystem_ = false;
};

}  // namespace app::desktop
