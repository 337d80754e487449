#include "app/web/WebApp.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "app/web/WebStorage.h"
#include "media/ShaderProgram.h"
#include "platform/engine/Engine.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiSystem.h"

namespace app::web {

namespace {

// clang-format off
EM_JS(void, barber_vibrate, (), {
  if (navigator.vibrate) navigator.vibrate(200);
});
// clang-format on

}  // namespace

WebApp::WebApp(AppOptions options) : session_(std::move(options)), canvas_("#canvas"), input_(canvas_) {
  if (!canvas_.ok()) {
    error_ = canvas_.error();
    return;
  }
  if (!driver_.renderer().init(media::kEsShaderHeader, error_)) return;
  ok_ = true;
}

engine::Vec2 WebApp::screen_size() {
  return canvas_.fit_to_page();
}

void WebApp::update_pointer(engine::Engine& /*engine*/) {
  input_.update_look();
}

bool WebApp::show_shortcuts() const {
  return !input_.touch_play();
}

float WebApp::pixel_scale() const {
  return canvas_.buffer_scale();
}

float WebApp::pixels_per_point() const {
  return static_cast<float>(canvas_.pixel_ratio());
}

std::string WebApp::hint(engine::Engine& /*engine*/) const {
  return input_.hint();
}

bool WebApp::launch(std::string& error) {
  std::vector<std::string> errors;
  if (!session_.launch(session_.options().scene, errors)) {
    for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  engine::Engine& engine = *session_.engine();
  std::string audio_error;
  // Silence is fine: the game plays on without sound.
  const bool sound = audio_.open(audio_error);
  engine.log().info("web: " + canvas_.describe() + (sound ? "" : "; " + audio_error));
  input_.attach(&engine);
  return true;
}

bool WebApp::frame(double now_ms) {
  engine::Engine* engine = session_.engine();
  if (ended_ || !engine) return false;
  const double seconds = last_ms_ < 0 ? 0.0 : (now_ms - last_ms_) / 1000.0;
  last_ms_ = now_ms;
  // The page's input reached the engine as it came, between frames.
  const bool playing = driver_.frame(*engine, seconds);
  WebStorage::persist();
  // The menu's "vibrate once", through the browser's vibration where the device has one.
  if (engine->app().vibrations() != vibrations_seen_) {
    vibrations_seen_ = engine->app().vibrations();
    barber_vibrate();
  }

  ++frames_;
  ++rate_frames_;
  rate_work_ms_ += emscripten_get_now() - now_ms;
  if (rate_start_ms_ < 0) rate_start_ms_ = now_ms;
  if (now_ms - rate_start_ms_ >= 1000.0) {
    frame_rate_ = static_cast<double>(rate_frames_) * 1000.0 / (now_ms - rate_start_ms_);
    frame_work_ms_ = rate_work_ms_ / static_cast<double>(rate_frames_);
    draw_scale_.set_ceiling(canvas_.pixel_ratio());
    canvas_.set_draw_ratio(draw_scale_.second(frame_rate_));
    rate_start_ms_ = now_ms;
    rate_frames_ = 0;
    rate_work_ms_ = 0;
  }

  if (!playing) {
    // The store is committed by the quit; a page cannot close itself, so the game just stops.
    end();
    return false;
  }
  return true;
}

void WebApp::end() {
  engine::Engine* engine = session_.engine();
  if (ended_ || !engine) return;
  if (!hidden_) engine->set_paused(true);
  ended_ = true;
  driver_.stop_sound();
  input_.attach(nullptr);
  WebStorage::persist();
}

void WebApp::set_hidden(bool hidden) {
  engine::Engine* engine = session_.engine();
  if (ended_ || !engine || hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) input_.release_all();
  engine->set_paused(hidden);
  audio_.set_held(hidden);
  // The time spent hidden is no frame of the game.
  last_ms_ = -1;
  rate_start_ms_ = -1;
  rate_frames_ = 0;
  rate_work_ms_ = 0;
  WebStorage::persist();
}

}  // namespace app::web
