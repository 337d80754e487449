#include "app/web/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace app::web {

namespace {

WebAudio* active = nullptr;  // the one the page's player pulls from

}  // namespace

// A script processor runs on the page's own thread, where the mixer lives, so it can call the mixer
// directly; an audio worklet would need memory shared across threads, which a page gets only with
// cross-origin isolation. Returns 0 when the browser has no Web Audio, -1 when it refused the rate.
// clang-format off
EM_JS(int, barber_audio_open, (int sample_rate, int block_frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({sampleRate : sample_rate, latencyHint : "interactive"});
  } catch (e) {
    return -1;
  }
  var player = context.createScriptProcessor(block_frames, 0, 2);
  player.onaudioprocess = function(event) {
    var out = event.outputBuffer;
    var frames = out.length;
    var left = out.getChannelData(0), right = out.getChannelData(1);
    var at = _barber_audio_mix(frames) >> 2;
    if (!at) {
      left.fill(0);
      right.fill(0);
      return;
    }
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAPF32[at + 2 * i];
      right[i] = HEAPF32[at + 2 * i + 1];
    }
  };
  player.connect(context.destination);
  var events = [ "touchstart", "touchend", "mousedown", "pointerdown", "keydown" ];
  var resume = function() {
    Module.barberAudio.started = true;
    if (Module.barberAudio.held) return;
    if (context.state !== "running") context.resume();
    if (context.state === "running")
      events.forEach(function(e) { window.removeEventListener(e, resume, true); });
  };
  events.forEach(function(e) { window.addEventListener(e, resume, true); });
  Module.barberAudio = {context : context, player : player, started : false, held : false};
  return 1;
});
// clang-format on

// Held, the context stops asking for samples; let go, it plays again if a gesture had started it.
// clang-format off
EM_JS(void, barber_audio_hold, (int held), {
  var audio = Module.barberAudio;
  if (!audio) return;
  audio.held = !!held;
  if (held) {
    if (audio.context.state === "running") audio.context.suspend();
  } else if (audio.started && audio.context.state !== "running") {
    audio.context.resume();
  }
});
// clang-format on

// clang-format off
EM_JS(int, barber_audio_playing, (),
      { return Module.barberAudio && Module.barberAudio.context.state === "running" ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, barber_audio_close, (), {
  if (!Module.barberAudio) return;
  Module.barberAudio.player.disconnect();
  Module.barberAudio.context.close();
  delete Module.barberAudio;
});
// clang-format on

WebAudio::~WebAudio() {
  if (!open_) return;
  barber_audio_close();
  if (active == this) active = nullptr;
}

bool WebAudio::open(std::string& error) {
  const int result = barber_audio_open(media::SoundBuffer::kSampleRate, kBlockFrames);
  if (result == 0) {
    error = "the browser has no Web Audio";
    return false;
  }
  if (result < 0) {
    error = "the browser plays no sound at " + std::to_string(media::SoundBuffer::kSampleRate) + " Hz";
    return false;
  }
  open_ = true;
  active = this;
  return true;
}

bool WebAudio::playing() const {
  return open_ && barber_audio_playing() != 0;
}

void WebAudio::set_held(bool held) {
  if (open_) barber_audio_hold(held ? 1 : 0);
}

float* WebAudio::mix(int frames) {
  if (frames <= 0) return nullptr;
  block_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.mix(block_.data(), frames);
  return block_.data();
}

}  // namespace app::web

extern "C" {

/// The page's player asks for the next `frames` stereo frames; 0 when nothing plays them.
EMSCRIPTEN_KEEPALIVE float* barber_audio_mix(int frames) {
  return app::web::active ? app::web::active->mix(frames) : nullptr;
}
}
