// SDL events into the engine's input, and the pointer routed to the UI or the scene.
#include <gtest/gtest.h>

#include "app/desktop/InputMapper.h"
#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace app::desktop {
namespace {

using engine::Key;
using engine::Vec2;

// Hands made-up SDL events to an InputMapper and checks what the engine's input, buttons and
// cursor make of them. The helpers zero an event and fill in only a few fields, and send() passes
// it on with the fixture's engine and screen size. Mouse look takes a second step: after a click,
// a panel or Escape the tests call update_look() before they ask whether the mouse is locked.
// Calls to engine.step() divide the events into frames, so a key's or pointer's going down is
// checked before the next step.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
// Builds a left-button event; a test that wants another button changes the field afterwards.
SDL_Event mouse_button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Carries both the position and the relative movement, since a free mouse is read by the first and
// a locked one by the second.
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
  // The UI gets the same size that send() passes to the mapper, so both work in the same
  // coordinates.
  void SetUp() override { engine.ui().set_screen_size(screen); }
  InputMapper::Action send(const SDL_Event& e) { return mapper.handle(e, engine, 1, screen); }
  engine::Engine engine;
  InputMapper mapper;
  Vec2 screen{1280, 720};
};

TEST_F(InputMapperTest, KeysMapToEngineKeys) {
  const std::vector<std::pair<SDL_Keycode, Key>> cases = {
      // W A S D walk as the arrows do; the game's hand poses on those letters are on 1 to 4.
      {SDLK_w, Key::Up},
      {SDLK_a, Key::Left},
      {SDLK_s, Key::Down},
      {SDLK_d, Key::Right},
      {SDLK_1, Key::W},
      {SDLK_2, Key::A},
      {SDLK_3, Key::S},
      {SDLK_4, Key::D},
      {SDLK_5, Key::Num5},
      {SDLK_q, Key::Q},
      {SDLK_e, Key::E},
      {SDLK_z, Key::Z},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_SPACE, Key::Space},
      {SDLK_LEFT, Key::Left},
      {SDLK_RSHIFT, Key::LeftShift},
      {SDLK_F11, Key::F11},
      {SDLK_COMMA, Key::Comma},
      {SDLK_PAGEDOWN, Key::PageDown},
  };
  for (const auto& [sdl, k] : cases) EXPECT_EQ(InputMapper::key_for(sdl), k) << sdl;
  EXPECT_FALSE(InputMapper::key_for(SDLK_F5).has_value());

  send(key(SDL_KEYDOWN, SDLK_e));
  EXPECT_TRUE(engine.input().key_down(Key::E));
  EXPECT_TRUE(engine.input().key_held(Key::E));
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().key_held(Key::E));
  send(key(SDL_KEYUP, SDLK_e));
  EXPECT_FALSE(engine.input().key_held(Key::E));
  EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F11)), InputMapper::Action::ToggleFullscreen);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), InputMapper::Action::Quit);
}

// Walking and the hand poses are one key each: the walking letters reach none of the game's pose keys,
// and the pose keys of those letters (1 to 4) walk nowhere.
TEST_F(InputMapperTest, WalkingLettersWalkAndNeverReachTheHandPoseKeys) {
  engine::SceneObject& rig = engine.create_object("Player");
  rig.add_component<engine::FirstPersonController>();
  const Key poses[] = {Key::W, Key::A, Key::S, Key::D};
  const struct {
    SDL_Keycode sym;
    engine::Vec3 step;  // where a second of it takes the rig, at 2 units per second
  } walking[] = {{SDLK_w, {0, 0, 2}}, {SDLK_s, {0, 0, -2}}, {SDLK_d, {2, 0, 0}}, {SDLK_a, {-2, 0, 0}}};
  for (const auto& w : walking) {
    const engine::Vec3 before = rig.transform().position();
    send(key(SDL_KEYDOWN, w.sym));
    for (const Key pose : poses) EXPECT_FALSE(engine.input().key_down(pose)) << w.sym;
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    send(key(SDL_KEYUP, w.sym));
    const engine::Vec3 moved = rig.transform().position() - before;
    EXPECT_NEAR(moved.x, w.step.x, 1e-3) << w.sym;
    EXPECT_NEAR(moved.z, w.step.z, 1e-3) << w.sym;
  }
  const engine::Vec3 before = rig.transform().position();
  for (int i = 0; i < 4; ++i) {
    send(key(SDL_KEYDOWN, SDLK_1 + i));
    EXPECT_TRUE(engine.input().key_down(poses[i]));
    engine.step(0.1);
    send(key(SDL_KEYUP, SDLK_1 + i));
  }
  EXPECT_EQ(rig.transform().position(), before);
}

TEST_F(InputMapperTest, AClickOnAButtonPressesItThroughTheEngine) {
  engine::SceneObject& o = engine.create_object("Button");
  // A 300 x 300 square in the top left corner, so the click at (100, 100) falls inside it.
  o.set_rect({engine::UiRect::Anchor::TopLeft, {0, 0}, {300, 300}});
  auto& button = o.add_component<engine::UiButton>();
  send(motion(100, 100, 0, 0));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 100));
  // The button learns of the press in the engine's step, not when the event is sent.
  engine.step(1.0 / 60);
  EXPECT_TRUE(button.held());
  send(mouse_button(SDL_MOUSEBUTTONUP, 100, 100));
  engine.step(1.0 / 60);
  EXPECT_FALSE(button.held());
  EXPECT_FALSE(engine.input().pointer_held());
}

TEST_F(InputMapperTest, AClickOnTheViewLocksTheMouseUntilEscapeAPanelOrTheGameFreesIt) {
  engine::SceneObject& rig = engine.create_object("Player");
  // The controller is what makes this a view to look around; without one, as in a later test, the
  // same click is an ordinary press.
  rig.add_component<engine::FirstPersonController>();
  mapper.update_look(engine, true);
  EXPECT_FALSE(mapper.looking()) << "the mouse starts free";
  EXPECT_EQ(mapper.hint(engine, true), "Click to look around");

  // The click that locks the mouse taps nothing.
  send(motion(40, 50, 0, 0));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 40, 50));
  EXPECT_FALSE(engine.input().pointer_went_down());
  send(mouse_button(SDL_MOUSEBUTTONUP, 40, 50));
  mapper.update_look(engine, true);
  EXPECT_TRUE(mapper.looking());
  EXPECT_EQ(engine.cursor().lock_mode(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine.cursor().visible());
  EXPECT_EQ(mapper.hint(engine, true), "");
  engine.step(1.0 / 60);

  // Looking: motion turns the view, a click acts at the crosshair and is the MouseLeft key too.
  send(motion(10, 10, 5, -3));
  // The relative movement comes through, while the event's own position (10, 10) is dropped: the
  // pointer stays at the centre, (640, 360).
  EXPECT_EQ(engine.input().pointer_delta(), Vec2(5, -3));
  EXPECT_EQ(engine.input().pointer(), screen * 0.5f);
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_EQ(engine.input().pointer(), screen * 0.5f);
  EXPECT_TRUE(engine.input().pointer_went_down());
  EXPECT_TRUE(engine.input().key_down(Key::MouseLeft));
  send(mouse_button(SDL_MOUSEBUTTONUP, 10, 10));
  EXPECT_FALSE(engine.input().key_held(Key::MouseLeft));
  // Ends the frame, so the click just made is not carried into the checks that follow.
  engine.step(1.0 / 60);

  // A panel over the centre frees the mouse, and taking it away locks it again without a click.
  engine::SceneObject& panel = engine.create_object("Panel");
  panel.add_component<engine::UiButton>();  // no rectangle: the whole screen
  mapper.update_look(engine, true);
  EXPECT_FALSE(mapper.looking());
  EXPECT_EQ(mapper.hint(engine, true), "") << "nothing to look at under a panel";
  send(motion(40, 50, 30, 40));
  EXPECT_EQ(engine.input().pointer(), Vec2(40, 50)) << "the pointer is free to press the panel";
  // The wish to look around outlives the panel, which is why no click is needed here, unlike after
  // Escape below.
  panel.set_active(false);
  mapper.update_look(engine, true);
  EXPECT_TRUE(mapper.looking());

  // Escape lets go (and the game hears the key); so does losing focus, for as long as it lasts.
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(engine.input().key_down(Key::Escape));
  mapper.update_look(engine, true);
  EXPECT_FALSE(mapper.looking());
  engine.step(1.0 / 60);
  // Asks for mouse look again after Escape, this time without focus: the lock waits and is taken
  // in the first update that has focus.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 40, 50));
  send(mouse_button(SDL_MOUSEBUTTONUP, 40, 50));
  mapper.update_look(engine, false);
  EXPECT_FALSE(mapper.looking());
  mapper.update_look(engine, true);
  EXPECT_TRUE(mapper.looking());

  // The game frees the cursor itself (a new scene starts): the next click locks it again.
  engine.cursor().set_lock_mode(engine::CursorLockMode::None);
  // The mapper has to notice that someone else released the cursor and give up its own wish, or it
  // would lock the mouse again at once.
  mapper.update_look(engine, true);
  EXPECT_FALSE(mapper.looking());
  // The right button is a key in and out of mouse look.
  SDL_Event right = mouse_button(SDL_MOUSEBUTTONDOWN, 40, 50);
  // A copy of a left press with only the button changed, so the different outcome is due to the
  // button alone.
  right.button.button = SDL_BUTTON_RIGHT;
  send(right);
  EXPECT_TRUE(engine.input().key_down(Key::MouseRight));
  // The right button is a key and nothing more: it does not tap at the pointer.
  EXPECT_FALSE(engine.input().pointer_went_down());
}

TEST_F(InputMapperTest, WithoutAViewToLookAroundAClickIsAClick) {
  send(motion(40, 50, 0, 0));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 40, 50));
  EXPECT_TRUE(engine.input().pointer_went_down()) << "a menu has no view to lock the mouse into";
  mapper.update_look(engine, true);
  EXPECT_FALSE(mapper.looking());
  EXPECT_EQ(mapper.hint(engine, true), "");
}

TEST_F(InputMapperTest, TheFirstTouchIsThePointerFurtherOnesFingersAndLosingFocusLetsGoOfEverything) {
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
  // A second finger while the first is down is a finger of its own.
  SDL_Event second = down;
  second.tfinger.fingerId = 9;
  second.tfinger.x = 0.75f;
  send(second);
  ASSERT_EQ(engine.input().fingers().size(), 1u);
  EXPECT_EQ(engine.input().fingers()[0].position, Vec2(960, 360));
  second.type = SDL_FINGERMOTION;
  second.tfinger.y = 0.25f;
  send(second);
  EXPECT_EQ(engine.input().fingers()[0].position, Vec2(960, 180));
  EXPECT_EQ(engine.input().pointer(), Vec2(640, 360)) << "the first finger is still the pointer";
  send(key(SDL_KEYDOWN, SDLK_d));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  EXPECT_FALSE(engine.input().key_held(Key::D));
  EXPECT_FALSE(engine.input().pointer_held());
  EXPECT_FALSE(engine.input().fingers()[0].held);
}

}  // namespace
}  // namespace app::desktop
