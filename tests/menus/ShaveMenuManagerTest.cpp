// The main menu scene as the app starts it: coins, music and vibration
// switches that outlive a restart, one panel at a time, the exit interstitial,
// Play through the loading screen, the store pages and quitting.
#include <set>

#include "MenuFixture.h"
#include "menus/Loadingscene.h"
#include "menus/ShaveMenuManager.h"
#include "menus/WebAddresses.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Cursor.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

using engine::SceneObject;

// Calls the menu's operations directly or by name through its description, then reads back panels,
// sound, preferences and the app's counters. `start_menu` steps one frame so that the start-up
// work, including its vibration, is done; a test that needs other preferences at that point calls
// `start` and writes them first. A second `start_menu` in a test acts as a restart: preferences
// carry over through the data directory, while the vibration count begins again at zero. For both
// switches a stored 0 means on, and so does a missing key.
class ShaveMenuManagerTest : public MenuFixture {
 protected:
  void start_menu() {
    start("ShaveMainMenu");
    frames(1);
    ASSERT_NE(ShaveMenuManager::ins, nullptr);
  }
  // Goes through `ins` each time, because a restart replaces the menu object.
  ShaveMenuManager& menu() { return *ShaveMenuManager::ins; }
  bool shown(const engine::Ref<SceneObject>& o) { return o && o->active_self(); }
  // A missing source counts as silent; the scene test at the end checks that the field is filled.
  bool music_playing() { return menu().MusicSource && menu().MusicSource->is_playing(); }

  /// Everything an operation of the menu can change, to compare before and after.
  std::string state() {
    // One digit per object in the order listed, then sound, counters and the whole store. After a
    // first run the string begins with 1010100: both "on" icons and the main panel shown, both
    // "off" icons, settings and exit hidden.
    ShaveMenuManager& m = menu();
    std::string s;
    for (const auto* o : {&m.MusicOn, &m.MusicOff, &m.VibrationOn, &m.VibrationOff, &m.MenuPanel,
                          &m.SettingPanel, &m.Exitpanel, &m.LoadingScene, &m.LoadingInterstitial})
      s += shown(*o) ? '1' : '0';
    s += music_playing() ? " playing" : " silent";
    // Counts are included because a vibration or an opened page changes no panel and would
    // otherwise go unnoticed.
    s += " vibrations " + std::to_string(engine().app().vibrations());
    s += " opened " + std::to_string(engine().app().opened_urls().size());
    for (const auto& [key, value] : engine().prefs().values()) s += " " + key + "=" + std::to_string(value);
    return s + (engine().app().quit_requested() ? " quit" : "");
  }
};

TEST_F(ShaveMenuManagerTest, AFirstRunShowsNoCoinsPlaysMusicShowsBothOnIconsAndVibratesOnce) {
  start_menu();
  // Nothing has been stored on a first run, so the missing coin key must read as 0 and not leave
  // the label blank.
  EXPECT_EQ(menu().CoinText->text, "0");
  EXPECT_TRUE(music_playing());
  EXPECT_TRUE(shown(menu().MusicOn));
  EXPECT_FALSE(shown(menu().MusicOff));
  EXPECT_TRUE(shown(menu().VibrationOn));
  EXPECT_FALSE(shown(menu().VibrationOff));
  EXPECT_EQ(engine().app().vibrations(), 1);
  EXPECT_TRUE(shown(menu().MenuPanel));
  EXPECT_FALSE(shown(menu().SettingPanel));
  EXPECT_FALSE(shown(menu().Exitpanel));
  EXPECT_EQ(engine().cursor().lock_mode(), engine::CursorLockMode::None);
  EXPECT_TRUE(engine().cursor().visible());
}

TEST_F(ShaveMenuManagerTest, TheCoinsShownAreTheStoredOnes) {
  start("ShaveMainMenu");
  engine().prefs().set_int(PrefKeys::Coin, 1234567);
  frames(1);
  // Called directly because the stored value can change after start-up; the -100 below is written
  // with no further frame, so only this call can bring it to the label. Negative amounts are shown
  // as they are, not raised to 0.
  menu().UpdateEconomy();
  EXPECT_EQ(menu().CoinText->text, "1234567") << "a plain number: no grouping, no prefix";
  engine().prefs().set_int(PrefKeys::Coin, -100);
  menu().UpdateEconomy();
  EXPECT_EQ(menu().CoinText->text, "-100");
}

TEST_F(ShaveMenuManagerTest, MusicOffIsRememberedAcrossARestartAndOnPlaysAgain) {
  start_menu();
  // The argument is the value stored, so 1 switches music off and 0 switches it on.
  menu().Setting(1);
  EXPECT_EQ(pref(PrefKeys::Music), 1);
  EXPECT_FALSE(music_playing());
  EXPECT_FALSE(shown(menu().MusicOn));
  EXPECT_TRUE(shown(menu().MusicOff));

  start_menu();
  EXPECT_FALSE(music_playing()) << "the menu starts silent after music was switched off";
  EXPECT_TRUE(shown(menu().MusicOff));
  menu().Setting(0);
  EXPECT_EQ(pref(PrefKeys::Music), 0);
  EXPECT_TRUE(music_playing());
  EXPECT_TRUE(shown(menu().MusicOn));
  EXPECT_FALSE(shown(menu().MusicOff));
}

TEST_F(ShaveMenuManagerTest, VibrationOffIsRememberedAndOnVibratesAsFeedback) {
  start_menu();
  menu().Vibration(1);
  EXPECT_EQ(pref(PrefKeys::Vibration), 1);
  // The count of 1 comes from `start_menu`; switching off must not add to it.
  EXPECT_EQ(engine().app().vibrations(), 1) << "only the start's vibration";
  EXPECT_TRUE(shown(menu().VibrationOff));
  EXPECT_FALSE(shown(menu().VibrationOn));

  start_menu();
  // This is a new engine with its own count, so 0 means that the stored switch was read before the
  // start-up vibration could happen.
  EXPECT_EQ(engine().app().vibrations(), 0) << "no vibration at the start while it is off";
  EXPECT_TRUE(shown(menu().VibrationOff));
  menu().Vibration(0);
  EXPECT_EQ(engine().app().vibrations(), 1);
  EXPECT_TRUE(shown(menu().VibrationOn));
}

TEST_F(ShaveMenuManagerTest, StoredSwitchesOtherThanZeroReadAsOff) {
  start("ShaveMainMenu");
  engine().prefs().set_int(PrefKeys::Music, 2);
  engine().prefs().set_int(PrefKeys::Vibration, -1);
  // Applies the stored values at once, without a frame. The test uses 2 and -1 to show that the
  // rule is "0 is on, anything else is off", not "1 is off".
  menu().settingcheck();
  EXPECT_FALSE(music_playing());
  EXPECT_TRUE(shown(menu().MusicOff));
  EXPECT_TRUE(shown(menu().VibrationOff));
}

TEST_F(ShaveMenuManagerTest, ArgumentsOutsideTheirRangeChangeNothing) {
  start_menu();
  struct Case {
    const char* operation;
    std::vector<int> arguments;
  };
  // Each list tries the value just below the range, the one just above it and a distant one.
  // `GameInstall` accepts 0 to 2, so its first invalid value above is 3; the others accept 0 and
  // 1.
  for (const Case& c :
       {Case{"Setting", {-1, 2, 99}}, Case{"Vibration", {-1, 2, 99}}, Case{"SettingOnoff", {-1, 2, 99}},
        Case{"ExitOn", {-1, 2, 99}}, Case{"GameInstall", {-1, 3, 99}}}) {
    // Goes through the operation table, so one loop can call methods by name; an unknown name
    // gives null and ends the test here.
    const engine::OperationInfo* op = menu().description().operation(c.operation);
    ASSERT_NE(op, nullptr) << c.operation;
    for (int argument : c.arguments) {
      // Taken again for every argument, so a failure points to the one call that changed
      // something.
      const std::string before = state();
      op->invoke(menu(), argument);
      // Lets an effect that waits for the next frame appear before the comparison.
      frames(1);
      EXPECT_EQ(state(), before) << c.operation << "(" << argument << ")";
    }
  }
}

TEST_F(ShaveMenuManagerTest, EachPanelOperationShowsOnePanel) {
  start_menu();
  struct Step {
    const char* operation;
    int argument;
    const char* panels;  // main, settings, exit
  };
  // The steps build on one another without a reset. Going from ExitOn(0) straight to
  // SettingOnoff(0) must turn 001 into 010, which proves that opening a panel closes whichever
  // other one was open, not just the main panel.
  for (const Step& s : {Step{"SettingOnoff", 0, "010"}, Step{"SettingOnoff", 1, "100"},
                        Step{"ExitOn", 0, "001"}, Step{"ExitOn", 1, "100"}, Step{"ExitOn", 0, "001"},
                        Step{"SettingOnoff", 0, "010"}, Step{"MenuOn", 0, "100"}}) {
    menu().description().operation(s.operation)->invoke(menu(), s.argument);
    const std::string panels = std::string(shown(menu().MenuPanel) ? "1" : "0") +
                               (shown(menu().SettingPanel) ? "1" : "0") +
                               (shown(menu().Exitpanel) ? "1" : "0");
    EXPECT_EQ(panels, s.panels) << s.operation << "(" << s.argument << ")";
  }
}

TEST_F(ShaveMenuManagerTest, OpeningTheExitPanelOffersAnInterstitialUnlessAdFree) {
  // The value 2 still gets the interstitial: as with the app-open ad, only 1 counts as ad-free.
  for (const int remove_ads : {0, 2, 1}) {
    SCOPED_TRACE(remove_ads);
    start_menu();
    // Written after the first frame, so the flag has to be read when the exit panel opens and not
    // remembered from start-up.
    engine().prefs().set_int(PrefKeys::RemoveAds, remove_ads);
    menu().ExitOn(0);
    EXPECT_EQ(shown(menu().LoadingInterstitial), remove_ads != 1);
    menu().ExitOn(1);
  }
}

TEST_F(ShaveMenuManagerTest, PlayLoadsTheGameplaySceneThroughTheLoadingScreenWithoutAnAd) {
  start_menu();
  menu().Play();
  EXPECT_FALSE(shown(menu().LoadingInterstitial)) << "Play shows no ad";
  ASSERT_TRUE(shown(menu().LoadingScene));
  // No frame has passed since `Play`, so the flag must have been set before the screen was
  // activated; the destination is fixed at activation, and a later flag would come too late.
  EXPECT_TRUE(menu().LoadingScene->get_component<Loadingscene>()->gameplay);
  EXPECT_EQ(menu().LoadingScene->get_component<Loadingscene>()->GameScene, "ShaveGamePlay");
  // The bar gains 10% per frame, so nine frames cannot fill it. Five more make 14, enough for the
  // tenth step and the switch that follows.
  frames(9);
  EXPECT_EQ(scene(), "ShaveMainMenu") << "not before the bar is full";
  frames(5);
  EXPECT_EQ(scene(), "ShaveGamePlay");
}

TEST_F(ShaveMenuManagerTest, TheGameLinksOpenTheConfiguredStorePages) {
  start_menu();
  std::vector<std::string> want;
  for (int game = 0; game < 3; ++game) {
    menu().GameInstall(game);
    // The expected address comes from the same settings the menu uses, so the test holds for
    // whichever pages are configured.
    want.push_back(WebAddresses::store_page(engine().settings(), game));
    EXPECT_FALSE(want.back().empty());
  }
  EXPECT_EQ(engine().app().opened_urls(), want);
  // Needed beside the list comparison, which would also pass if all three games were configured
  // with the same page.
  EXPECT_EQ(std::set<std::string>(want.begin(), want.end()).size(), 3u) << "three different pages";
}

TEST_F(ShaveMenuManagerTest, QuittingCommitsTheStoreAndEndsTheApp) {
  start_menu();
  // Leaves an unsaved change in the store, so that the commit made by `ExitYes` can be seen.
  menu().Setting(1);
  ASSERT_TRUE(engine().prefs().dirty());
  // No frame is stepped between this call and the checks, so a store that is no longer dirty was
  // written by the call itself.
  menu().ExitYes();
  EXPECT_TRUE(engine().app().quit_requested());
  EXPECT_FALSE(engine().prefs().dirty()) << "written before the app stops, not at the end of the frame";
}

// The scene file against what the menu relies on: a later edit that drops a control fails here.
TEST_F(ShaveMenuManagerTest, EveryControlOfTheMenuIsWiredAndEveryFieldFilled) {
  start_menu();
  ShaveMenuManager& m = menu();
  EXPECT_TRUE(m.CoinText && m.MusicSource && m.MusicSource->loop);
  for (const auto* o : {&m.MusicOn, &m.MusicOff, &m.VibrationOn, &m.VibrationOff, &m.MenuPanel,
                        &m.SettingPanel, &m.Exitpanel, &m.LoadingScene, &m.LoadingInterstitial})
    EXPECT_TRUE(*o);
  // Checks the component as well as the object, since `Play` needs a `Loadingscene` on it to set
  // the destination.
  ASSERT_TRUE(m.LoadingScene && m.LoadingScene->get_component<Loadingscene>());
  std::set<std::string> wired;
  for (SceneObject* root : engine().roots())
    for (const engine::UiButton* b : root->get_components_in_children<engine::UiButton>())
      for (const engine::Wiring& w : b->on_press) {
        // A wiring can name a method and still have no target, so the target is checked apart from
        // the description.
        EXPECT_NE(w.target.get(), nullptr) << b->object().path() << " is wired to nothing";
        wired.insert(w.describe());
      }
  // These descriptions include the argument, so Setting(0) and Setting(1) are separate entries and
  // losing either control fails.
  for (const char* w :
       {"ShaveMenuManager.Setting(0)", "ShaveMenuManager.Setting(1)", "ShaveMenuManager.Vibration(0)",
        "ShaveMenuManager.Vibration(1)", "ShaveMenuManager.SettingOnoff(0)",
        "ShaveMenuManager.SettingOnoff(1)", "ShaveMenuManager.ExitOn(0)", "ShaveMenuManager.ExitOn(1)",
        "ShaveMenuManager.ExitYes", "ShaveMenuManager.Play", "ShaveMenuManager.GameInstall(0)",
        "ShaveMenuManager.GameInstall(1)", "ShaveMenuManager.GameInstall(2)"})
    EXPECT_EQ(wired.count(w), 1u) << "no control runs " << w;
  // The "on" control switches off and the "off" control on.
  EXPECT_EQ(m.MusicOn->get_component<engine::UiButton>()->on_press.at(0).describe(),
            "ShaveMenuManager.Setting(1)");
  // The icon shows the present state and pressing it asks for the opposite, so the "off" icon must
  // pass 0. `at(0)` throws when a button has no wiring, which fails the test instead of reading
  // past the list.
  EXPECT_EQ(m.MusicOff->get_component<engine::UiButton>()->on_press.at(0).describe(),
            "ShaveMenuManager.Setting(0)");
  EXPECT_EQ(m.VibrationOn->get_component<engine::UiButton>()->on_press.at(0).describe(),
            "ShaveMenuManager.Vibration(1)");
  EXPECT_EQ(m.VibrationOff->get_component<engine::UiButton>()->on_press.at(0).describe(),
            "ShaveMenuManager.Vibration(0)");
}

}  // namespace
