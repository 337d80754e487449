// The engine's audio sources heard through the mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "media/AudioBridge.h"
#include "platform/audio/AudioClipLengths.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace app::media {
namespace {

// Plays engine sources through a real mixer and sound library. A test changes a source, runs a
// frame so that the bridge carries the change over, and only then looks at the mixer's voices or
// mixes samples. The bridge is built from the mixer and the sounds, so it is declared after them.
class AudioBridgeTest : public ::testing::Test {
 protected:
  engine::AudioSource& source(const std::string& clip, bool loop = false) {
    auto& s = engine.create_object(clip).add_component<engine::AudioSource>();
    s.set_clip({clip});
    s.loop = loop;
    return s;
  }
  // One frame as the front end runs it.
  void frame() {
    // The step comes first, so the sync sees the sources as this frame left them.
    engine.step(1.0 / 60);
    bridge.sync(engine);
  }
  float loudness(int frames = 512) {
    // Two floats a frame, left and right interleaved. Mixing also moves the voices on, so
    // measuring loudness uses up sound.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
  }
  engine::Engine engine;
  Mixer mixer;
  SoundLibrary sounds;
  AudioBridge bridge{mixer, sounds};
};

TEST_F(AudioBridgeTest, ClipLengthsAreFilledSoAOneShotSourceStopsByItself) {
  engine::AudioSource& tick = source("typing");
  // A frame before any play: the sync alone must fill in the clip's length.
  frame();
  const auto length = engine.clip_lengths().find("typing");
  ASSERT_TRUE(length.has_value());
  EXPECT_NEAR(*length, sounds.sound("typing")->seconds(), 1e-9);
  tick.play();
  frame();
  EXPECT_TRUE(tick.is_playing());
  EXPECT_EQ(mixer.voice_count(), 1u);
  for (int i = 0; i < 10; ++i) frame();  // a sixth of a second, longer than the tick
  EXPECT_FALSE(tick.is_playing());
  frame();
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(AudioBridgeTest, TwoSourcesMixAndEachPlayRestartsFromTheStart) {
  engine::AudioSource& music = source("music", true);
  engine::AudioSource& buzz = source("clipper", true);
  music.play();
  buzz.play();
  frame();
  EXPECT_EQ(mixer.voice_count(), 2u);
  EXPECT_GT(loudness(), 0.05f);
  // A second play cuts the first off: still one voice for the source, started again from sample 0.
  music.set_volume(0);
  // Music is muted, not stopped: it still counts as a voice, but the mix now holds the clipper
  // alone.
  frame();
  // Moves the clipper 3000 samples in, so a restart can be told from playing on.
  loudness(3000);
  buzz.play();
  frame();
  EXPECT_EQ(mixer.voice_count(), 2u);
  std::vector<float> out(64);
  mixer.mix(out.data(), 32);
  const auto& samples = sounds.sound("clipper")->samples;
  // Every second float is the left channel, compared with the clip from its first sample.
  for (std::size_t i = 0; i < 32; ++i) EXPECT_FLOAT_EQ(out[i * 2], samples[i]) << i;
  buzz.set_volume(0);
  music.set_volume(0);
  frame();
  EXPECT_EQ(loudness(), 0.0f);
  buzz.stop();
  // Two ways to end a voice: one source is stopped, the other's object is switched off while it
  // still plays.
  music.object().set_active(false);
  frame();
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(AudioBridgeTest, ADestroyedSourceFallsSilent) {
  engine::AudioSource& s = source("dryer", true);
  s.play();
  frame();
  ASSERT_EQ(mixer.voice_count(), 1u);
  engine.destroy(s.object());
  frame();
  EXPECT_EQ(mixer.voice_count(), 0u);
}

}  // namespace
}  // namespace app::media
