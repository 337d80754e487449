#pragma once
// One-shot voice and effect sounds, and the gameplay music switch.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {
class AudioSource;
}

class SoundSystem : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<SoundSystem>& c);

  /// Plays the one-shot sounds, one at a time.
  engine::Ref<engine::AudioSource> OneTimeSource;
  std::vector<engine::AudioClip> OneTimeClip;
  engine::Ref<engine::SceneObject> MusicOn;
  engine::Ref<engine::SceneObject> MusicOff;
  /// The gameplay music; the switch sets its volume to 1 or 0 and never stops it.
  engine::Ref<engine::AudioSource> GameplaySource;

  void on_enable() override;
  /// Plays one-shot sound `play`, cutting off the one before.
  void PlayOneTime(int play);
  /// The music switch: 1 off, 0 on, anything else nothing.
  void Setting(int no);

 private:
  void settingcheck();
  void apply_music(bool on);
};
