// One frame of the desktop front end at 1280x720: the engine step, gathering
// the scene, drawing it and the UI, and waiting for the GPU to finish. Runs
// offscreen (SDL's offscreen video, software GL where there is no GPU) and
// skips when no GL context can be made.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "DemoScene.h"
#include "app/desktop/DesktopWindow.h"
#include "gameplay/ShaveSystem.h"
#include "media/FrameRenderer.h"
#include "media/Gl.h"
#include "platform/engine/Engine.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiSystem.h"

namespace {

// A hidden window and a renderer, or a skip with the reason.
struct Drawing {
  std::unique_ptr<app::desktop::DesktopWindow> window;
  app::media::FrameRenderer renderer;
  bool open(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::desktop::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<app::desktop::DesktopWindow>(settings);
    std::string error;
    if (!window->ok())
      error = "no GL context: " + window->error();
    else
      renderer.init(window->shader_header(), error);
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
  }
};

// The gameplay scene with the customer seated and the objective shown, as a player first sees it; then in
// play, and at work close up.
void BM_DesktopGameplayFrame(benchmark::State& state) {
  Drawing d;
  if (!d.open(state)) return;
  engine::Engine engine;
  engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
  if (!scene.ok()) {
    state.SkipWithError(scene.errors.front().c_str());
    return;
  }
  engine.adopt(std::move(scene.scene));
  const engine::Vec2 size = d.window->drawable_size();
  engine.ui().set_screen_size(size);
  for (int i = 0; i < 400; ++i) engine.step(1.0 / 60);  // the customer walks in and sits
  // 0: the objective panel is up, as when the customer has just sat down; 1: it is closed, as in play;
  // 2: the scissors at work, close up on the customer's head from their working pose; 3: from there, turned
  // round to the mirror, which then draws its reflection too.
  if (state.range(0) >= 1)
    if (engine::SceneObject* panel = engine.find_object("ObjectivePanel")) panel->set_active(false);
  if (state.range(0) >= 2) {
    const ShaveSystem* shave = engine.find_single<ShaveSystem>();
    engine::SceneObject* zone = engine.find_object("BeardZone");
    auto* mover = engine.find_single<engine::FirstPersonController>();
    if (!shave || !zone || !mover || shave->PlayerToolPos.empty() || shave->PlayerTool.empty()) {
      state.SkipWithError("no working pose in the scene");
      return;
    }
    shave->Player->transform().set_position(shave->PlayerToolPos[0]->transform().position());
    shave->PlayerTool[0]->set_active(true);
    engine.step(1.0 / 60);
    const engine::Vec3 to = zone->transform().position() - engine.main_camera()->transform().position();
    mover->set_view(glm::degrees(std::atan2(to.x, to.z)), glm::degrees(-std::asin(to.y / glm::length(to))));
    if (state.range(0) == 3) {
      const engine::SceneObject* mirror = engine.find_object("Mirror");
      if (!mirror) {
        state.SkipWithError("no mirror in the scene");
        return;
      }
      const engine::Vec3 at = mirror->transform().position() - engine.main_camera()->transform().position();
      mover->set_view(glm::degrees(std::atan2(at.x, at.z)), glm::degrees(-std::asin(at.y / glm::length(at))));
    }
  }
  double now = 400.0 / 60;
  // The first frame builds the meshes and draws the target picture, once per run: not part of a frame.
  d.renderer.render(engine, size, now);
  for (auto _ : state) {
    engine.step(1.0 / 60);
    now += 1.0 / 60;
    d.renderer.render(engine, size, now);
    app::media::gl().Finish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(d.renderer.last_draw_list().items.size());
  state.counters["mirrors"] = d.renderer.scene().mirrors_drawn();
}
BENCHMARK(BM_DesktopGameplayFrame)
    ->ArgName("playing")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
  app::media::FrameRenderer renderer;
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
    o.transform().set_local_position({-3.5f + 0.35f * static_cast<float>(i % 20),
                                      0.2f + 0.3f * static_cast<float>(i / 20 % 8),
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
  renderer.render(engine, size, now);  // meshes built, as above
  for (auto _ : state) {
    engine.step(1.0 / 60);
    now += 1.0 / 60;
    renderer.render(engine, size, now);
    app::media::gl().Finish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(renderer.last_draw_list().items.size());
  state.counters["particles"] = static_cast<double>(renderer.last_draw_list().particles.size());
}
void BM_DesktopFrame(benchmark::State& state) {
  run_frames(state, 0);
}
void BM_DesktopFrameWith300Props(benchmark::State& state) {
  run_frames(state, 300);
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopFrameWith300Props)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
