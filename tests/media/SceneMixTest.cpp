// The gameplay scene's sounds as the player hears them: each clip at its
// source's volume, over the music at full volume (the music switch sets 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/SoundSystem.h"
#include "gameplay/ToolTrigerSystem.h"
#include "media/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneLoader.h"

namespace app::media {
namespace {

// One clip as a source plays it. The same clip can be listed more than once, since each source
// brings its own volume and each pairing has to pass.
struct Heard {
  std::string clip;
  float volume;
  bool work;  // a hand tool's working sound
};

// Peak tells whether a mix can reach full scale, rms how loud it seems. Both already include the
// volume, so clips compare directly.
struct Level {
  float peak = 0;
  double rms = 0;
};

// Volume scales every sample alike, so it can be applied to the rms once, after the root. Samples
// 0.5 and -0.5 at volume 0.5 give a peak and an rms of 0.25.
Level measure(const SoundBuffer& s, float volume) {
  Level l;
  double energy = 0;
  for (float v : s.samples) {
    l.peak = std::max(l.peak, std::abs(v) * volume);
    energy += static_cast<double>(v) * v;
  }
  // The floor of 1 makes an empty buffer measure 0 rather than divide by zero.
  l.rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, s.samples.size()))) * volume;
  return l;
}

TEST(SceneMixTest, EveryClipOverTheMusicStaysUnderFullScaleAndTheWorkStandsOut) {
  engine::SceneLoadResult scene =
      engine::SceneLoader::load_file(std::string(BARBER_SCENES) + "/ShaveGamePlay.json");
  ASSERT_TRUE(scene.ok()) << (scene.errors.empty() ? "" : scene.errors[0]);
  std::vector<Heard> heard;
  const engine::AudioSource* music = nullptr;
  for (const auto& o : scene.scene->objects) {
    for (const engine::AudioSource* source : o->get_components<engine::AudioSource>())
      if (!source->clip().empty()) {
        heard.push_back(
            {source->clip().name, source->volume(), o->get_component<ToolTrigerSystem>() != nullptr});
      }
    // One-time clips are only listed here, without a volume of their own, so they take that of the
    // source that plays them, or 1 if there is none.
    if (const auto* sounds = o->get_component<SoundSystem>()) {
      music = sounds->GameplaySource.get();
      for (const engine::AudioClip& clip : sounds->OneTimeClip)
        if (!clip.empty())
          heard.push_back({clip.name, sounds->OneTimeSource ? sounds->OneTimeSource->volume() : 1, false});
    }
  }
  ASSERT_NE(music, nullptr);
  SoundLibrary library;
  const Level bed = measure(*library.sound(music->clip().name), 1.0f);
  int work_sounds = 0;
  for (const Heard& h : heard) {
    // The walk over all sources can pick up the music's own, which must not be added to itself.
    if (h.clip == music->clip().name) continue;
    SCOPED_TRACE(h.clip);
    const Level l = measure(*library.sound(h.clip), h.volume);
    // Adding the peaks assumes both fall on the same instant, the worst case for one clip over the
    // music. Several clips at once are not covered.
    EXPECT_LT(l.peak + bed.peak, 0.95f) << "over the music it would reach full scale";
    if (h.work) {
      ++work_sounds;
      // Twice the music's loudness is about 6 dB: clearly in front of it.
      EXPECT_GT(l.rms, 2 * bed.rms) << "a working tool must be heard over the music";
    }
  }
  // Without this count the loudness check above would pass unnoticed if no tool source were found.
  EXPECT_GE(work_sounds, 9) << "every hand tool has its working sound";
}

}  // namespace
}  // namespace app::media
