// The menus' layout on the screens players have: on a wide window, a 16:9
// one, a narrow one and a phone held upright (its own layout), every control and text of each panel lies on
// the screen, and no two controls shown together overlap.
#include "MenuFixture.h"
#include "menus/AdsConsentFirstController.h"
#include "menus/ShaveMenuManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace {

using Rect = engine::UiSystem::ScreenRect;

class MenuLayoutTest : public MenuFixture {
 protected:
  static bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
  }
  /// Checks what is live now on each screen size.
  void check_layout(const std::string& state) {
    for (const engine::Vec2 screen : {engine::Vec2{1920, 1080}, engine::Vec2{1280, 720},
                                      engine::Vec2{800, 720}, engine::Vec2{390, 844}}) {
      SCOPED_TRACE(testing::Message() << state << " at " << screen.x << "x" << screen.y);
      engine::UiSystem& ui = engine().ui();
      ui.set_screen_size(screen);
      std::vector<const engine::UiElement*> controls;
      for (const engine::UiElement* e : ui.elements()) {
        const Rect r = ui.screen_rect(e->object());
        const bool shown = dynamic_cast<const engine::UiButton*>(e) || dynamic_cast<const engine::UiText*>(e);
        if (!shown) continue;
        EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.min.x + r.size.x <= screen.x + 0.5f &&
                    r.min.y + r.size.y <= screen.y + 0.5f)
            << e->object().path() << " leaves the screen";
        if (dynamic_cast<const engine::UiButton*>(e)) controls.push_back(e);
      }
      for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(overlap(ui.screen_rect(controls[i]->object()), ui.screen_rect(controls[j]->object())))
              << controls[i]->object().path() << " overlaps " << controls[j]->object().path();
    }
  }
};

TEST_F(MenuLayoutTest, TheConsentPanelAndTheSplashFitEveryScreen) {
  start("FirstLaunch");
  frames(1);
  auto& consent = *engine().find_single<AdsConsentFirstController>();
  check_layout("unticked");
  consent.On_tickbutton();
  check_layout("ticked");
  consent.Okbutton();
  check_layout("splash");
}

TEST_F(MenuLayoutTest, EveryPanelOfTheMenuFitsEveryScreen) {
  start("ShaveMainMenu");
  frames(1);
  ShaveMenuManager& menu = *ShaveMenuManager::ins;
  check_layout("main panel");
  menu.SettingOnoff(0);
  check_layout("settings");
  menu.ExitOn(0);
  check_layout("exit");
  // Puts the exit panel away before Play brings up the loading screen.
  menu.ExitOn(1);
  menu.Play();
  check_layout("loading");
}

}  // namespace
