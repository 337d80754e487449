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
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"

namespace {

// The demo scene plus `extra` more objects (shelves of bottles, tools and props), a few of them outlined.
void run_frames(benchmark::State& state, int extra) {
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
  engine::Material prop("Prop", {0.4f, 0.6f, 0.3f, 1});
  engine::Outline* outline = nullptr;
  for (int i = 0; i < extra; ++i) {
    engine::SceneObject& o = engine.create_object("Prop");
    o.transform().set_local_position({-3.5f + 0.35f * static_cast<float>(i % 20), 0.2f + 0.3f * static_cast<float>(i / 20 % 8),
                                      6.5f - 0.4f * static_cast<float>(i / 160)});
    auto& r = o.add_component<engine::Renderer>();
    r.shape = static_cast<engine::RenderShape>(i % 4);
    r.size = {0.2f, 0.25f, 0.2f};
    r.set_materials({&prop});
    if (i % 25 == 0) {
      if (!outline) outline = &o.add_component<engine::Outline>();
      outline->add_renderer(r);
    }
  }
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
void BM_DesktopFrame(benchmark::State& state) { run_frames(state, 0); }
void BM_DesktopFrameWith300Props(benchmark::State& state) { run_frames(state, 300); }
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopFrameWith300Props)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
