// The mixer and the synthesised sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/Mixer.h"
#include "media/SoundLibrary.h"

namespace app::media {
namespace {

using Recipe = SoundLibrary::Recipe;

// A flat buffer makes every mixed frame plain arithmetic, value times volume, wherever in the clip
// it is read.
std::shared_ptr<const SoundBuffer> constant(float value, std::size_t samples) {
  return std::make_shared<const SoundBuffer>(SoundBuffer{std::vector<float>(samples, value)});
}

// Output is interleaved, two floats a frame, so frame n starts at index 2 * n. The 99 filled in
// beforehand exposes any sample the mixer leaves unwritten. Voices keep their position between
// calls, so a second call continues where the first ended.
std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
  m.mix(out.data(), frames);
  return out;
}

TEST(MixerTest, TwoVoicesAreSummedWithTheirVolumesIntoBothChannels) {
  Mixer m;
  m.play(constant(0.4f, 1000), 0.5f, false);
  m.play(constant(0.3f, 1000), 1.0f, false);
  const std::vector<float> out = mix(m, 100);
  // 0.4 * 0.5 + 0.3 = 0.5 in both channels, low enough that the limiter leaves it alone.
  for (float v : out) EXPECT_NEAR(v, 0.4f * 0.5f + 0.3f, 1e-6f);
}

TEST(MixerTest, AOneShotStopsAtItsLengthAndALoopWrapsAround) {
  Mixer m;
  const Mixer::VoiceId once = m.play(constant(0.3f, 150), 1, false);
  std::vector<float> samples(10);
  // A ramp from 0 to 0.45 in steps of 0.05: each position has its own value, so a loop wrapping
  // one sample early or late is caught.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 20;
  const Mixer::VoiceId loop = m.play(std::make_shared<const SoundBuffer>(SoundBuffer{samples}), 1, true);
  const std::vector<float> first = mix(m, 100);
  // 100 of its 150 samples are used up, so it must still count as playing.
  EXPECT_TRUE(m.is_playing(once));
  const std::vector<float> second = mix(m, 100);
  // Frames 100..149 still have the one-shot; from 150 on only the loop sounds.
  EXPECT_NEAR(second[2 * 49], 0.3f + samples[149 % 10], 1e-6f);
  // Frame 50 of the second block is frame 150 overall, the first one past the one-shot's end. The
  // loop is then at 150 % 10 = 0.
  EXPECT_NEAR(second[2 * 50], samples[150 % 10], 1e-6f);
  EXPECT_NEAR(second[2 * 99], samples[199 % 10], 1e-6f);
  EXPECT_FALSE(m.is_playing(once));
  EXPECT_TRUE(m.is_playing(loop));
  // Frame 13 has wrapped once, to sample 3: 0.3 + 0.15 = 0.45.
  EXPECT_NEAR(first[2 * 13], 0.3f + samples[3], 1e-6f);
}

TEST(MixerTest, StopVolumeAndClipping) {
  Mixer m;
  // Two voices of 0.6 sum to 1.2, past full scale, so the limiter has to act.
  const Mixer::VoiceId a = m.play(constant(0.6f, 1000), 1, true);
  m.play(constant(0.6f, 1000), 1, true);
  // Limited softly: below full scale, not wrapped and not cut flat at 1.
  const float loud = mix(m, 4)[0];
  EXPECT_LT(loud, 1.0f);
  EXPECT_GT(loud, 0.95f);
  m.stop(a);
  EXPECT_FALSE(m.is_playing(a));
  EXPECT_NEAR(mix(m, 4)[0], 0.6f, 1e-6f);  // under the knee a sum is kept exactly
  // The master volume scales the one voice left: 0.6 * 0.5 = 0.3.
  m.set_master_volume(0.5f);
  EXPECT_NEAR(mix(m, 4)[0], 0.3f, 1e-6f);
  m.stop_all();
  // With no voices left the mixer still has to write silence over the buffer.
  EXPECT_EQ(mix(m, 4)[0], 0.0f);
  // A null buffer starts nothing and is answered with the id that stands for no voice.
  EXPECT_EQ(m.play(nullptr, 1, false), Mixer::kNoVoice);
}

// Several names contain another keyword: "customer_female" holds "male", "woman_happy" holds "man"
// and "chair_up" holds "hair". They guard against matching a bare substring. A name that matches
// nothing gets Blip.
TEST(SoundLibraryTest, ClipNamesChooseRecipes) {
  const std::vector<std::pair<const char*, Recipe>> cases = {
      {"typing", Recipe::Typing},
      {"Scissors_Cut", Recipe::Scissors},
      {"razor", Recipe::Razor},
      {"shaver", Recipe::Buzz},
      {"clipper", Recipe::Buzz},
      {"comb brush", Recipe::Brush},
      {"spray", Recipe::Spray},
      {"hair_dryer", Recipe::Dryer},
      {"chair_up", Recipe::Chair},
      {"music_loop", Recipe::Music},
      {"customer_male", Recipe::MaleVoice},
      {"customer_female", Recipe::FemaleVoice},
      {"woman_happy", Recipe::FemaleVoice},
      {"splash", Recipe::Jingle},
      {"button_click", Recipe::Click},
      {"coins", Recipe::Coin},
      {"xyzzy", Recipe::Blip},
  };
  for (const auto& [name, recipe] : cases) EXPECT_EQ(SoundLibrary::recipe_for(name), recipe) << name;
}

// Case, separators and digits raise no complaint, as "Chair_Lift-2" shows. In "chair lfit" the
// first word still chooses a recipe, yet the misspelt second one is reported.
TEST(SoundLibraryTest, AClipNameWordThatChoosesNothingAndDoesNotDescribeIsNamed) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"scissors snip", {}},    {"menu music", {}},          {"Chair_Lift-2", {}},
      {"chair lfit", {"lfit"}}, {"rasor scrape", {"rasor"}}, {"xyzzy", {"xyzzy"}},
  };
  for (const auto& [name, unknown] : cases) EXPECT_EQ(SoundLibrary::unknown_words(name), unknown) << name;
}

TEST(SoundLibraryTest, EveryRecipeIsAudiblePeaksAtItsLevelUnderFullScaleAndIsDeterministic) {
  // Walks the enum by number, so Blip has to stay the last recipe: one added after it would go
  // untested.
  for (int r = 0; r <= static_cast<int>(Recipe::Blip); ++r) {
    const Recipe recipe = static_cast<Recipe>(r);
    EXPECT_LT(SoundLibrary::level(recipe), 0.8f) << r;
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
      SCOPED_TRACE("recipe " + std::to_string(r) + " seed " + std::to_string(seed));
      const SoundBuffer a = SoundLibrary::synthesise(recipe, seed);
      ASSERT_GT(a.samples.size(), 100u);
      double energy = 0;
      float peak = 0;
      for (float v : a.samples) {
        // Checked before the peak is taken, because std::max(peak, NaN) returns peak and would
        // hide a bad sample.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
        energy += static_cast<double>(v) * v;
      }
      // The peak must land on the recipe's level whatever the seed, so that volumes set in a scene
      // mean the same for every variant.
      EXPECT_NEAR(peak, SoundLibrary::level(recipe), 1e-4f);
      // A single spike in near silence would pass the peak check; the rms floor demands sustained
      // sound.
      EXPECT_GT(std::sqrt(energy / static_cast<double>(a.samples.size())), 0.02);
    }
    EXPECT_EQ(SoundLibrary::synthesise(recipe, 7).samples, SoundLibrary::synthesise(recipe, 7).samples);
  }
  // Voices differ between customers, so a line of them does not sound like one person.
  EXPECT_NE(SoundLibrary::synthesise(Recipe::MaleVoice, 1).samples,
            SoundLibrary::synthesise(Recipe::MaleVoice, 2).samples);
  SoundLibrary library;
  // This compares what the library hands out, not the samples: asking again must give the same
  // buffer.
  EXPECT_EQ(library.sound("typing"), library.sound("typing"));
  EXPECT_LT(library.sound("typing")->seconds(), 0.2);
  EXPECT_GT(library.sound("music")->seconds(), 10.0);
}

}  // namespace
}  // namespace app::media

namespace app::media {
namespace {

// A looping clip must not click where it starts over.
TEST(SoundLibraryTest, LoopingSoundsJoinWithoutAJump) {
  // Noise and tones both take large steps of their own, so no fixed limit would suit all three.
  // The jump from the last sample back to the first is held to the largest step inside the same
  // clip: from 0.05 to -0.02 is 0.07, which passes if some neighbouring samples differ by at least
  // that.
  for (const Recipe r : {Recipe::Music, Recipe::Buzz, Recipe::Dryer}) {
    SCOPED_TRACE(static_cast<int>(r));
    const std::vector<float> s = SoundLibrary::synthesise(r, 3).samples;
    float largest_step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
  }
}

}  // namespace
}  // namespace app::media
