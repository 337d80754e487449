#include "app/window/FrameDriver.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/services/AppServices.h"

namespace app::window {

bool FrameDriver::frame(engine::Engine& engine, double seconds) {
  // The surface is read before the input, which is mapped onto it.
  const engine::Vec2 screen = host_.screen_size();
  const bool player_stays = host_.take_input(engine, screen);
  engine.ui().set_pixel_ratio(host_.pixels_per_point());
  engine.ui().set_screen_size(screen);
  engine.step(seconds);
  advance_clock(seconds);
  bridge_.sync(engine);
  // The app is paused under a full-screen ad, its sound with it (the ads themselves are silent).
  mixer_.set_master_volume(engine.covered_by_ad() ? 0.0f : 1.0f);
  host_.update_pointer(engine);
  render(engine, screen, host_.hint(engine));
  return player_stays && !engine.app().quit_requested();
}

void FrameDriver::draw(engine::Engine& engine, double seconds) {
  const engine::Vec2 screen = host_.screen_size();
  engine.ui().set_pixel_ratio(host_.pixels_per_point());
  engine.ui().set_screen_size(screen);
  advance_clock(seconds);
  bridge_.sync(engine);
  render(engine, screen, {});
}

void FrameDriver::stop_sound() {
  mixer_.stop_all();
  bridge_.reset();
}

void FrameDriver::advance_clock(double seconds) {
  now_ += std::clamp(seconds, 0.0, engine::GameTime::kMaxFrame);
}

void FrameDriver::render(engine::Engine& engine, engine::Vec2 screen, const std::string& hint) {
  renderer_.set_show_shortcuts(host_.show_shortcuts());
  renderer_.set_pixel_scale(host_.pixel_scale());
  renderer_.render(engine, screen, now_, hint);
}

}  // namespace app::window
