// Escape over the pause panel's ad break, through the desktop's own event path (the ad's layer first,
// then the game's keys): each press does one thing.
#include <gtest/gtest.h>

#include "ScriptedGame.h"
#include "app/desktop/AdPointer.h"
#include "app/desktop/InputMapper.h"
#include "platform/engine/Engine.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace app::desktop {
namespace {

TEST(EscapeKeyTest, OnePressOfEscapeDoesOneThingAroundTheAdBreak) {
  ScriptedGame game("escape_key", 0, {{"ad_network", "{\"fill_rate\":1}"}});
  // Ads on (as tests/data/ads/start-ads.scn leaves them), into the shop from the menu, then paused.
  ASSERT_TRUE(game.play(
      "launch\nframes 2\npress control:AdsConsentFirstController.On_tickbutton\n"
      "press control:AdsConsentFirstController.Okbutton\nuntil log \"Using default configuration values.\" "
      "1\n"
      "set pref RemoveAds 0\nuntil scene ShaveMainMenu 15\nseconds 1\npress control:ShaveMenuManager.Play\n"
      "until scene ShaveGamePlay 5\nuntil active MissionManager.ObjectivePanel == true 60\n"
      "press control:MissionManager.Objectiveok\nframes 2\npress "
      "control:ShaveSystem.PausePanelFun(0)\nframes 2\n"
      "expect active ShaveSystem.InterstialLoading == true"));
  engine::Engine& engine = game.engine();
  InputMapper mapper;
  const engine::Vec2 screen{1280, 720};
  auto send = [&](Uint32 type, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.repeat = repeat ? 1 : 0;
    if (!AdPointer::handle(e, engine, 1, screen)) mapper.handle(e, engine, 1, screen);
    engine.step(1.0 / 60);
  };
  auto escape = [&] {
    send(SDL_KEYDOWN);
    send(SDL_KEYUP);
  };
  auto shows = [&](const std::string& reference) {
    return game.play("expect active " + reference + " == true");
  };

  escape();  // during the countdown: the break covers the pause panel, so Escape reaches nothing
  EXPECT_TRUE(shows("ShaveSystem.InterstialLoading"));
  EXPECT_TRUE(shows("ShaveSystem.PausePanel"));
  for (int i = 0; i < 600 && !engine.services().ad_network().fullscreen(); ++i) engine.step(1.0 / 60);
  ASSERT_NE(engine.services().ad_network().fullscreen(), nullptr) << "the interstitial after the countdown";
  // Escape pressed before the close control shows and held: the key repeats, but it stays one press,
  // which came too early to close the ad and so does nothing, neither to the ad nor behind it.
  send(SDL_KEYDOWN);
  for (int i = 0; i < 600 && !engine.services().ad_network().fullscreen()->closable(); ++i)
    send(SDL_KEYDOWN, true);
  for (int i = 0; i < 30; ++i) send(SDL_KEYDOWN, true);
  send(SDL_KEYUP);
  ASSERT_NE(engine.services().ad_network().fullscreen(), nullptr);
  EXPECT_TRUE(shows("ShaveSystem.PausePanel"));
  escape();  // the ad closes, and only the ad
  EXPECT_EQ(engine.services().ad_network().fullscreen(), nullptr);
  EXPECT_TRUE(shows("ShaveSystem.PausePanel"));
  for (int i = 0; i < 30; ++i) send(SDL_KEYDOWN, true);  // a stray repeat resumes nothing
  EXPECT_TRUE(shows("ShaveSystem.PausePanel"));
  escape();  // the next press resumes
  EXPECT_FALSE(shows("ShaveSystem.PausePanel"));
}

}  // namespace
}  // namespace app::desktop
