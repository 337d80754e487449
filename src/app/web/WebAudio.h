#pragma once
// The game's sound in a page: the shared mixer (the same generated clips and
// mix as on the desktop) played through Web Audio. The page pulls blocks of
// mixed samples from the mixer while it plays. Browsers start sound only after
// the person has touched, clicked or typed, so the audio context opens
// suspended and resumes at the first such event; the game runs silent until then.
#include <string>
#include <vector>

#include "media/Mixer.h"

namespace app::web {

class WebAudio {
 public:
  /// Samples per block the page asks for: about 46 ms at 44.1 kHz, enough that a slow frame leaves no gap.
  static constexpr int kBlockFrames = 2048;

  /// Plays what `mixer` mixes; the mixer must outlive this.
  explicit WebAudio(media::Mixer& mixer) : mixer_(mixer) {}
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  /// Makes the page's audio context and its player; false (silent) with `error` set when the browser has
  /// none.
  bool open(std::string& error);
  /// The browser plays sound now (the first touch, click or key has come).
  bool playing() const;
  /// Suspends the sound while the page is in the background (true) and brings it back (false).
  void set_held(bool held);

  /// Mixes `frames` stereo frames for the page and returns where they are (2 floats a frame).
  float* mix(int frames);

 private:
  media::Mixer& mixer_;
  std::vector<float> block_;
  bool open_ = false;
};

}  // namespace app::web
