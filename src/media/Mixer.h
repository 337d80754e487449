#pragma once
// A small software mixer: voices play sound buffers from their start, at a
// volume, once or looping, and are summed into interleaved stereo. The audio
// thread calls mix(); the game thread starts, changes and stops voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "media/SoundBuffer.h"

namespace app::media {

class Mixer {
 public:
  using VoiceId = std::uint64_t;
  /// What play() returns for a sound with no samples.
  static constexpr VoiceId kNoVoice = 0;

  /// Starts the sound from its first sample; the id names the voice from then on.
  VoiceId play(std::shared_ptr<const SoundBuffer> sound, float volume, bool loop);
  /// Silences a voice at once; an id that has ended already is ignored.
  void stop(VoiceId voice);
  void stop_all();
  /// Volume 0..1 (NaN is 0) and looping of a voice still sounding.
  void set_volume(VoiceId voice, float volume);
  void set_loop(VoiceId voice, bool loop);
  /// Still sounding: a one-shot voice ends by itself after its last sample.
  bool is_playing(VoiceId voice) const;
  /// Voices sounding now.
  std::size_t voice_count() const;
  /// Scales everything (0..1).
  void set_master_volume(float volume);

  /// Fills `frames` stereo frames (2 floats each) with the sum of all voices; a sum above 0.8 is bent
  /// smoothly towards full scale and never reaches it.
  void mix(float* out, int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const SoundBuffer> sound;
    std::size_t position = 0;
    float volume = 1;
    bool loop = false;
  };
  Voice* find(VoiceId id);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId next_id_ = 1;
  float master_ = 1;
};

}  // namespace app::media
