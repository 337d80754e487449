// One frame of the desktop front end at 1280x720: the engine step, gathering
// the scene, drawing it and the UI, and waiting for the GPU to finish. Runs
// offscreen (SDL's offscreen video, software GL where there is no GPU) and
// skips when no GL context can be made.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/Gl.h"
#include "platform/core/Engine.h"

namespace {

void BM_DesktopFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  app::desktop::WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  app::desktop::DesktopWindow window(settings);
  if (!window.ok()) {
    state.SkipWithError(("no GL context: " + window.error()).c_str());
    return;
  }
  app::desktop::FrameRenderer renderer;
  std::string error;
  if (!renderer.init(window.shader_header(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine engine;
  app::desktop::DemoScene scene;
  scene.build(engine);
  const engine::Vec2 size = window.drawable_size();
  engine.ui().set_screen_size(size);
  double now = 0;
  for (auto _ : state) {
    engine.step(1.0 / 60);
    now += 1.0 / 60;
    renderer.render(engine, size, now);
    app::desktop::gl().Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(renderer.last_draw_list().items.size());
  state.counters["particles"] = static_cast<double>(renderer.last_draw_list().particles.size());
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
