// SDL events into the engine's input, and the pointer routed to the UI or the scene.
#include <gtest/gtest.h>

#include "app/desktop/InputMapper.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"

namespace app::desktop {
namespace {

using engine::Key;
using engine::Vec2;

SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event mouse_button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.ui().set_screen_size(screen); }
  InputMapper::Action send(const SDL_Event& e) { return mapper.handle(e, engine, 1, screen); }
  engine::Engine engine;
  InputMapper mapper;
  Vec2 screen{1280, 720};
};

TEST_F(InputMapperTest, KeysMapToEngineKeys) {
  const std::vector<std::pair<SDL_Keycode, Key>> cases = {
      {SDLK_w, Key::W},         {SDLK_a, Key::A},       {SDLK_q, Key::Q},
      {SDLK_z, Key::Z},         {SDLK_1, Key::Num1},    {SDLK_ESCAPE, Key::Escape},
      {SDLK_SPACE, Key::Space}, {SDLK_LEFT, Key::Left}, {SDLK_RSHIFT, Key::LeftShift},
      {SDLK_F11, Key::F11},
  };
  for (const auto& [sdl, k] : cases) EXPECT_EQ(InputMapper::key_for(sdl), k) << sdl;
  EXPECT_FALSE(InputMapper::key_for(SDLK_F5).has_value());

  send(key(SDL_KEYDOWN, SDLK_w));
  EXPECT_TRUE(engine.input().key_down(Key::W));
  EXPECT_TRUE(engine.input().key_held(Key::W));
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().key_held(Key::W));
  send(key(SDL_KEYUP, SDLK_w));
  EXPECT_FALSE(engine.input().key_held(Key::W));
  EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F11)), InputMapper::Action::ToggleFullscreen);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), InputMapper::Action::Quit);
}

TEST_F(InputMapperTest, AClickOnAButtonPressesItThroughTheEngine) {
  engine::SceneObject& o = engine.create_object("Button");
  o.set_rect({engine::UiRect::Anchor::TopLeft, {0, 0}, {300, 300}});
  auto& button = o.add_component<engine::UiButton>();
  send(motion(100, 100, 0, 0));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 100));
  engine.step(1.0 / 60);
  EXPECT_TRUE(button.held());
  send(mouse_button(SDL_MOUSEBUTTONUP, 100, 100));
  engine.step(1.0 / 60);
  EXPECT_FALSE(button.held());
  EXPECT_FALSE(engine.input().pointer_held());
}

TEST_F(InputMapperTest, MouseLookSendsMotionAndClicksAtTheCentreUntilEscapeLeavesIt) {
  engine.cursor().set_lock_mode(engine::CursorLockMode::Locked);
  EXPECT_TRUE(mapper.wants_mouse_look(engine));
  send(motion(10, 10, 5, -3));
  EXPECT_EQ(engine.input().pointer_delta(), Vec2(5, -3));
  EXPECT_EQ(engine.input().pointer(), screen * 0.5f);
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_EQ(engine.input().pointer(), screen * 0.5f);
  send(mouse_button(SDL_MOUSEBUTTONUP, 10, 10));
  engine.step(1.0 / 60);

  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(engine.input().key_down(Key::Escape));
  EXPECT_FALSE(mapper.wants_mouse_look(engine));
  engine.step(1.0 / 60);
  send(motion(40, 50, 30, 40));
  EXPECT_EQ(engine.input().pointer_delta(), Vec2(0, 0)) << "no looking around while out of mouse look";
  EXPECT_EQ(engine.input().pointer(), Vec2(40, 50));
  // A click into the 3D view takes the player back into mouse look; that click taps nothing.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 40, 50));
  EXPECT_TRUE(mapper.wants_mouse_look(engine));
  EXPECT_FALSE(engine.input().pointer_went_down());

  // Out of mouse look again; then the game unlocks and locks by itself: looking resumes without a click.
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_FALSE(mapper.wants_mouse_look(engine));
  engine.cursor().set_lock_mode(engine::CursorLockMode::None);
  mapper.follow_cursor(engine);
  engine.cursor().set_lock_mode(engine::CursorLockMode::Locked);
  mapper.follow_cursor(engine);
  EXPECT_TRUE(mapper.wants_mouse_look(engine));
}

TEST_F(InputMapperTest, ATouchIsThePointerAndLosingFocusLetsGoOfEverything) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.5f;
  send(down);
  EXPECT_TRUE(engine.input().pointer_held());
  EXPECT_EQ(engine.input().pointer(), Vec2(320, 360));
  SDL_Event move = down;
  move.type = SDL_FINGERMOTION;
  move.tfinger.x = 0.5f;
  send(move);
  EXPECT_EQ(engine.input().pointer(), Vec2(640, 360));
  send(key(SDL_KEYDOWN, SDLK_d));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  EXPECT_FALSE(engine.input().key_held(Key::D));
  EXPECT_FALSE(engine.input().pointer_held());
}

}  // namespace
}  // namespace app::desktop
