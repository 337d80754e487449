/*
 * Plays one-shot clips through one shared source and applies the stored music preference to the
 * gameplay music. Enabling, each one-shot and a valid setting change all end in apply_music, which
 * keeps the two indicator objects opposite and sets the volume.
 */
#include "gameplay/SoundSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/object/Checked.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

void SoundSystem::describe(engine::ClassBuilder<SoundSystem>& c) {
  c.field("OneTimeSource", &SoundSystem::OneTimeSource)
      .field("OneTimeClip", &SoundSystem::OneTimeClip)
      .field("MusicOn", &SoundSystem::MusicOn)
      .field("MusicOff", &SoundSystem::MusicOff)
      .field("GameplaySource", &SoundSystem::GameplaySource)
      .operation("PlayOneTime", &SoundSystem::PlayOneTime)
      .operation("Setting", &SoundSystem::Setting);
}

void SoundSystem::on_enable() {
  settingcheck();
}

void SoundSystem::PlayOneTime(int play) {
  // An index that yields no clip leaves the source untouched, yet the music switch below is still
  // applied.
  if (const engine::AudioClip* clip =
          engine::checked(*this, &SoundSystem::OneTimeClip, play, engine().log())) {
    if (OneTimeSource) {
      OneTimeSource->set_clip(*clip);
      OneTimeSource->play();
    }
  }
  // Every one-shot applies the stored music switch again; the one-shot itself plays either way.
  settingcheck();
}

void SoundSystem::apply_music(bool on) {
  engine::set_active(MusicOn, on);
  engine::set_active(MusicOff, !on);
  if (GameplaySource) GameplaySource->set_volume(on ? 1.0f : 0.0f);
}

void SoundSystem::settingcheck() {
  // Stored 0 means on; any other stored number mutes.
  apply_music(engine().prefs().get_int(PrefKeys::Music) == 0);
}

void SoundSystem::Setting(int no) {
  // Rejected before the write, so 2 changes neither preference nor volume.
  if (no != 0 && no != 1) return;
  engine().prefs().set_int(PrefKeys::Music, no);
  apply_music(no == 0);
}
