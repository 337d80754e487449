#pragma once
// A sound on an object: which clip, how loud, whether it loops. The engine
// keeps the play state and the playback position; the front end's mixer reads
// them and owns the samples.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  static void describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .about("loudness of the clip; a value outside the range plays at its nearest end", "0 to 1")
        .field("loop", &AudioSource::loop)
        .field("play_on_enable", &AudioSource::play_on_enable)
        .state("playing", &AudioSource::playing_)
        .state("time", &AudioSource::time_)
        .state("play_count", &AudioSource::play_count_)
        .state("last_play_time", &AudioSource::last_play_time_)
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop);
  }

  /// Plays again from the start when the clip ends; a looping source plays until stopped.
  bool loop = false;
  /// Starts playing each time the component becomes live.
  bool play_on_enable = false;

  /// Starts the clip from its beginning, cutting off a play still under way; does nothing while not live.
  void play();
  /// Silences the source; the next play() starts from the beginning again.
  void stop();
  /// Playing now; a one-shot of known length turns false by itself at its end.
  bool is_playing() const { return playing_; }

  /// The clip by name; the front end owns its samples.
  const AudioClip& clip() const { return clip_; }
  /// A new clip; a play of the old one under way stops.
  void set_clip(const AudioClip& clip);
  /// Loudness for the mixer, 0..1.
  float volume() const { return volume_; }
  /// Clamped to 0..1.
  void set_volume(float volume);

  /// Seconds since the current play started, in unscaled time; looping mixers wrap it by the clip length.
  float time() const { return time_; }
  /// Plays started since creation: "restarted at each character" reads as one play per character.
  std::int32_t play_count() const { return play_count_; }
  /// Game time at which the last play started; negative before the first.
  float last_play_time() const { return last_play_time_; }

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void on_update() override;

 private:
  AudioClip clip_;
  float volume_ = 1;
  bool playing_ = false;
  float time_ = 0;
  std::int32_t play_count_ = 0;
  float last_play_time_ = -1;
  std::uint64_t play_frame_ = 0;  // a play started during a frame counts its time from the next one
};

}  // namespace engine
