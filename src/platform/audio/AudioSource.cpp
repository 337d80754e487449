/*
 * Tracks whether a sound is playing and how far it has got, without producing any sound. play()
 * and stop() set the state, and each update adds unscaled time and ends a one-shot whose clip
 * length is known.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClipLengths.h"
#include "platform/object/World.h"
#include "platform/time/GameTime.h"

namespace engine {

namespace {
float clamp_volume(float v) {
  // NaN needs its own case because std::clamp would return it unchanged.
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void AudioSource::on_create() {
  // Scene data fills volume_ directly, without passing through set_volume().
  volume_ = clamp_volume(volume_);
}

void AudioSource::on_enable() {
  if (play_on_enable) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
  time_ = 0;
  ++play_count_;
  last_play_time_ = static_cast<float>(world().time().time());
  play_frame_ = world().time().frame();
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::set_clip(const AudioClip& clip) {
  // Setting the same clip again leaves a running play undisturbed.
  if (clip == clip_) return;
  clip_ = clip;
  stop();
}

void AudioSource::set_volume(float volume) {
  volume_ = clamp_volume(volume);
}

void AudioSource::on_update() {
  if (!playing_) return;
  // Whether this source updates before or after the code that started it, the play starts at 0 in its frame.
  if (play_frame_ == world().time().frame()) return;
  time_ += static_cast<float>(world().time().unscaled_delta());
  if (loop) return;
  const std::optional<double> length = world().clip_lengths().find(clip_.name);
  // The tolerance absorbs rounding in the summed frame times: a sum of 0.4999995 ends a 0.5 second
  // clip now, not a frame later.
  if (length && time_ + 1e-6 >= *length) stop();
}

}  // namespace engine
