#include "media/AudioBridge.h"

#include "platform/audio/AudioClipLengths.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace app::media {

void AudioBridge::reset() {
  for (auto& [source, v] : voices_) mixer_.stop(v.voice);
  voices_.clear();
  known_clips_.clear();
}

void AudioBridge::sync(engine::Engine& engine) {
  std::unordered_map<const engine::AudioSource*, Voice> next;
  for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().of<engine::AudioSource>())) {
    auto* source = static_cast<engine::AudioSource*>(c);
    const std::string& clip = source->clip().name;
    // Every clip a source may play gets its length known, inactive sources' too, before their first play
    // ends.
    if (!clip.empty() && known_clips_.insert(clip).second)
      engine.clip_lengths().set(clip, sounds_.sound(clip)->seconds());

    Voice v;
    if (auto it = voices_.find(source); it != voices_.end() && it->second.source.get() == source) {
      v = it->second;
      voices_.erase(it);
    } else {
      // A source met for the first time: a play already under way is heard from now on.
      v.source = source;
      v.play_count = source->is_playing() ? source->play_count() - 1 : source->play_count();
    }
    const bool restarted = source->play_count() != v.play_count || clip != v.clip;
    if (!source->is_playing() || clip.empty() || restarted) {
      mixer_.stop(v.voice);
      v.voice = Mixer::kNoVoice;
    }
    if (source->is_playing() && !clip.empty() && v.voice == Mixer::kNoVoice && restarted)
      v.voice = mixer_.play(sounds_.sound(clip), source->volume(), source->loop);
    if (v.voice != Mixer::kNoVoice) {
      mixer_.set_volume(v.voice, source->volume());
      mixer_.set_loop(v.voice, source->loop);
    }
    v.play_count = source->play_count();
    v.clip = clip;
    next.emplace(source, std::move(v));
  }
  // Sources that are gone (destroyed, or a new scene) fall silent.
  for (auto& [source, v] : voices_) mixer_.stop(v.voice);
  voices_ = std::move(next);
}

}  // namespace app::media
