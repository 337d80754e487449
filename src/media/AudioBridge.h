#pragma once
// Keeps the mixer in step with the engine's AudioSources once per frame: a new
// play (the play count grew) starts the clip from its beginning, cutting off
// the previous play; a stop or a source that went away silences its voice;
// volume and loop follow the source. It also tells the engine how long every
// clip it meets is, so one-shot sources stop on their own.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "media/Mixer.h"
#include "media/SoundLibrary.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace app::media {

class AudioBridge {
 public:
  /// Plays into `mixer` the sounds of `sounds`; both must outlive the bridge.
  AudioBridge(Mixer& mixer, SoundLibrary& sounds) : mixer_(mixer), sounds_(sounds) {}

  /// Registers clip lengths and starts, updates and stops voices to match the sources.
  void sync(engine::Engine& engine);
  /// Silences everything (the engine is going away).
  void reset();

 private:
  struct Voice {
    engine::Ref<engine::AudioSource> source;
    Mixer::VoiceId voice = Mixer::kNoVoice;
    std::int32_t play_count = 0;
    std::string clip;
  };
  Mixer& mixer_;
  SoundLibrary& sounds_;
  std::unordered_set<std::string> known_clips_;
  std::unordered_map<const engine::AudioSource*, Voice> voices_;
};

}  // namespace app::media
