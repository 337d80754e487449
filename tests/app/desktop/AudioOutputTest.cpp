// The sound card: SDL's audio thread drains the mixer, and a machine without one plays silent.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/AudioOutput.h"
#include "media/Mixer.h"

namespace app::desktop {
namespace {

using media::Mixer;
using media::SoundBuffer;

std::shared_ptr<const SoundBuffer> constant(float value, std::size_t samples) {
  return std::make_shared<const SoundBuffer>(SoundBuffer{std::vector<float>(samples, value)});
}

float first_mixed(Mixer& m) {
  std::vector<float> out(2, 99.0f);
  m.mix(out.data(), 1);
  return out[0];
}

// The sound card pulls from the mixer on its own thread: a one-shot is used up by it.
TEST(AudioOutputTest, TheDeviceDrainsTheMixerAndNoDeviceMeansSilenceNotFailure) {
  {
    Mixer mixer;
    AudioOutput out(mixer);
    std::string error;
    ASSERT_TRUE(out.open(error)) << error;  // the dummy driver in CTest
    const Mixer::VoiceId v = mixer.play(constant(0.1f, 2000), 1, false);
    for (int i = 0; i < 500 && mixer.is_playing(v); ++i) SDL_Delay(10);
    EXPECT_FALSE(mixer.is_playing(v));
  }
  const char* previous = SDL_getenv("SDL_AUDIODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    Mixer mixer;
    AudioOutput out(mixer);
    std::string error;
    EXPECT_FALSE(out.open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(out.is_open());
    // The mixer still works for whoever asks it.
    mixer.play(constant(0.25f, 10), 1, false);
    EXPECT_NEAR(first_mixed(mixer), 0.25f, 1e-6f);
  }
  if (previous)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace app::desktop
