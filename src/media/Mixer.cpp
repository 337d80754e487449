/*
 * Keeps a list of sounding voices and adds them up whenever a buffer is asked for. One mutex
 * guards the list, the id counter and the master volume, so a change made from another thread
 * lands between two mixes, not inside one. Voices share ownership of their sound, which therefore
 * outlives the caller's own pointer.
 */
#include "media/Mixer.h"

#include <algorithm>
#include <cmath>

namespace app::media {

namespace {
// NaN is tested first because std::clamp would pass it through.
float clamp01(float v) {
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Sums above the knee bend smoothly towards full scale instead of being cut flat, which is what is
// heard as a crackle when several loud sounds meet.
constexpr float kKnee = 0.8f;
float limit(float v) {
  const float a = std::abs(v);
  if (a <= kKnee) return v;
  // The curve leaves the knee with slope 1, so no corner is heard: a sum of 1.0 gives 0.8 + 0.2 *
  // tanh(1), about 0.95. The cap matters for huge sums, where tanh rounds to 1.
  const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return std::copysign(std::min(bent, 0.999f), v);
}
}  // namespace

// The caller must hold mutex_, and the pointer lasts only until voices_ changes.
Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

Mixer::VoiceId Mixer::play(std::shared_ptr<const SoundBuffer> sound, float volume, bool loop) {
  if (!sound || sound->samples.empty()) return kNoVoice;
  std::lock_guard lock(mutex_);
  const VoiceId id = next_id_++;
  voices_.push_back({id, std::move(sound), 0, clamp01(volume), loop});
  return id;
}

void Mixer::stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::stop_all() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void Mixer::set_volume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->volume = clamp01(volume);
}

void Mixer::set_loop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->loop = loop;
}

bool Mixer::is_playing(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::set_master_volume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = clamp01(volume);
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.sound->samples;
    const float gain = v.volume * master_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        // Wraps in mid-buffer, so a loop has no gap; play() refuses empty sounds, so index 0
        // exists.
        v.position = 0;
      }
      const float sample = s[v.position++] * gain;
      out[f * 2] += sample;
      out[f * 2 + 1] += sample;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.sound->samples.size(); });
  for (int i = 0; i < frames * 2; ++i) out[i] = limit(out[i]);
}

}  // namespace app::media
