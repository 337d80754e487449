// A drawn frame of the gameplay scene in play allocates nothing on our side:
// the engine's step, gathering the scene, drawing it, the canvas with its
// texts and buttons, the particles and the ads, at 1280x720 in a real GL
// context. What the GL driver allocates inside its own calls is not ours and
// is left out: every entry point the front end calls is wrapped so that the
// counter pauses while the driver runs. The driver's threads (the software
// rasteriser's) are not counted at all: the counter is the calling thread's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "../support/AllocationCounter.h"
#include "../support/OfflineGame.h"
#include "app/GameSession.h"
#include "app/desktop/DesktopWindow.h"
#include "app/script/ScenarioRunner.h"
#include "app/script/ScenarioScript.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/ToolTrigerSystem.h"
#include "media/FrameRenderer.h"
#include "media/Gl.h"
#include "media/HeldGrip.h"
#include "media/WorkProgress.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"

namespace {

using app::media::Gl;

// One GL entry point with the counter paused around the driver's own work.
template <auto Member>
struct DriverCall;
template <typename R, typename... A, R (*Gl::*Member)(A...)>
struct DriverCall<Member> {
  static inline R (*driver)(A...) = nullptr;
  static R call(A... a) {
    allocation::Uncounted outside;
    return driver(a...);
  }
  static void wrap(Gl& gl) {
    driver = gl.*Member;
    gl.*Member = &call;
  }
  static void unwrap(Gl& gl) { gl.*Member = driver; }
};

void wrap_driver(Gl& gl) {
#define BARBER_GL_WRAP(name, upper) DriverCall<&Gl::name>::wrap(gl);
  BARBER_GL_FUNCTIONS(BARBER_GL_WRAP)
#undef BARBER_GL_WRAP
}

void unwrap_driver(Gl& gl) {
#define BARBER_GL_UNWRAP(name, upper) DriverCall<&Gl::name>::unwrap(gl);
  BARBER_GL_FUNCTIONS(BARBER_GL_UNWRAP)
#undef BARBER_GL_UNWRAP
}

class DrawnFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::desktop::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<app::desktop::DesktopWindow>(settings);
    ASSERT_TRUE(window->ok()) << window->error();
    std::string error;
    ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
    wrap_driver(app::media::gl());

    // The game brought to tests/data/gameplay/razor-at-work.scn, drawing every frame as the desktop does.
    session = std::make_unique<app::GameSession>(app::offline_game_options());
    session->on_frame = [this](engine::Engine& engine) {
      const engine::Vec2 size = window->drawable_size();
      engine.ui().set_screen_size(size);
      renderer.render(engine, size, now += 1.0 / 60);
    };
    std::ostringstream out;
    app::ScenarioRunner runner(*session, out, out, false);
    app::ScenarioScript script;
    ASSERT_TRUE(script.read_file(BARBER_IN_PLAY_SCRIPT, error)) << error;
    ASSERT_EQ(runner.run(script), 0) << out.str();
  }
  void TearDown() override {
    session.reset();
    unwrap_driver(app::media::gl());
  }

  std::unique_ptr<app::desktop::DesktopWindow> window;
  app::media::FrameRenderer renderer;
  std::unique_ptr<app::GameSession> session;
  double now = 0;
};

TEST_F(DrawnFrameTest, ADrawnFrameInPlayAllocatesNothingOfOurs) {
  engine::Engine& engine = *session->engine();
  engine::UiImage& bar = *engine.find_single<ShaveSystem>()->TaskFillImage;
  // The work on the customer and the grip of the hand are drawing's own reading of the game: one more of
  // each, updated as the frame's are, is counted with the frame.
  app::media::WorkProgress work;
  app::media::HeldGrip grip;
  std::uint64_t drawn = 0;
  int frame = 0;
  auto play = [&] {
    if (frame++ % 300 == 0) bar.set_fill_amount(0.1f);  // every frame a working one, as in the steady test
    const std::uint64_t before = allocation::count();
    session->step();
    work.update(engine, now);
    grip.update(engine);
    drawn += allocation::count() - before;
  };
  // Ten seconds first, as in the steady test: the objective finishes typing itself out, and what a frame
  // fills once (the draw lists, the canvas's pieces, the text layouts) does so.
  for (int i = 0; i < 600; ++i) play();
  ASSERT_TRUE(engine.find_single<ToolTrigerSystem>()->booliscutting) << "the razor is at work";

  drawn = 0;
  for (int i = 0; i < 120; ++i) play();
  EXPECT_EQ(drawn, 0u) << "heap allocations of ours in 120 drawn frames";
  EXPECT_FALSE(renderer.last_draw_list().particles.empty()) << "hair flies from the razor";
  EXPECT_FALSE(renderer.last_draw_list().items.empty());
}

}  // namespace
