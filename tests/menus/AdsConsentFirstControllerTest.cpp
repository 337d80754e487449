// The first-launch scene as the app starts it: the consent panel on a first
// run, the splash with its sound and the main menu 9.1 s later, the returning
// player's straight run to the menu, withdrawal, the two links, and the
// app-open ad shown at the end of the splash.
#include <set>

#include "MenuFixture.h"
#include "menus/AdsConsentFirstController.h"
#include "menus/WebAddresses.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "state/PrefKeys.h"

namespace {

using engine::SceneObject;

// Runs the FirstLaunch scene on a stepped clock and compares panels, stored preferences, opened
// addresses and ads with what each player action should leave behind. `start` builds a new engine
// and loads the scene without stepping it, so a test writes its preferences between `start` and
// the first frame, where the controller acts on them. The helpers look the controller up again on
// each call, because a second `start` replaces the engine and the objects in it. The data
// directory stays the same within a test, so a later start sees what an earlier one stored.
class AdsConsentFirstControllerTest : public MenuFixture {
 protected:
  // Call it only while FirstLaunch is the loaded scene, and do not keep the reference across a
  // `start` or the switch to the menu.
  AdsConsentFirstController& consent() {
    auto* c = engine().find_single<AdsConsentFirstController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // An unfilled field counts as hidden, so a false result alone does not prove that the object
  // exists; the scene test at the end checks that the fields are filled.
  bool shown(const engine::Ref<SceneObject>& o) { return o && o->active_self(); }
  engine::AudioSource& splash_sound() { return *consent().UserSplash->get_component<engine::AudioSource>(); }
};

TEST_F(AdsConsentFirstControllerTest, AFirstRunWaitsOnTheUntickedPanelWithTheSplashHiddenAndSilent) {
  start("FirstLaunch");
  EXPECT_EQ(engine().scenes().active_build_index(), 0);
  // Moves the speed away from 1 first; otherwise the check after the frame would pass even if the
  // controller never set it.
  engine().time().set_time_scale(0.25);
  frames(1);
  EXPECT_DOUBLE_EQ(engine().time().time_scale(), 1) << "the first frame sets normal speed";
  EXPECT_TRUE(shown(consent().consentad_untickpanel));
  EXPECT_FALSE(shown(consent().consenttad_tickpanel));
  EXPECT_FALSE(shown(consent().UserSplash));
  EXPECT_FALSE(splash_sound().enabled());
  // More than six times the 9.1 s splash delay, so a timer started by mistake would have reached
  // the menu by now.
  seconds(60);
  EXPECT_EQ(scene(), "FirstLaunch") << "nothing proceeds without the player";
  EXPECT_TRUE(shown(consent().consentad_untickpanel));
  // Checks that the key is absent, not that it reads 0, because 0 is what a withdrawal stores.
  EXPECT_FALSE(stored(PrefKeys::ConsentAd));
  EXPECT_EQ(consent().PrivacyLink, WebAddresses::privacy_page(engine().settings()));
}

TEST_F(AdsConsentFirstControllerTest, TickingAndUntickingSwitchPanelsAndStoreNothing) {
  start("FirstLaunch");
  frames(1);
  consent().On_tickbutton();
  EXPECT_TRUE(shown(consent().consenttad_tickpanel));
  EXPECT_FALSE(shown(consent().consentad_untickpanel));
  consent().On_Untickbutton();
  EXPECT_FALSE(shown(consent().consenttad_tickpanel));
  EXPECT_TRUE(shown(consent().consentad_untickpanel));
  // The extra frame lets anything postponed by the two calls happen before the store is examined.
  // The whole store is compared, so a write under any key fails.
  frames(1);
  EXPECT_TRUE(engine().prefs().values().empty());
}

TEST_F(AdsConsentFirstControllerTest, ConfirmingStoresConsentStartsTheSplashAndTheMenuFollows) {
  start("FirstLaunch");
  frames(1);
  consent().On_tickbutton();
  consent().Okbutton();
  EXPECT_EQ(pref(PrefKeys::ConsentAd), 1);
  EXPECT_TRUE(shown(consent().UserSplash));
  EXPECT_FALSE(shown(consent().consentad_untickpanel));
  EXPECT_FALSE(shown(consent().consenttad_tickpanel));
  EXPECT_TRUE(splash_sound().enabled());
  EXPECT_TRUE(splash_sound().is_playing());
  // The two waits bracket the delay: 9.05 s is 543 frames of 1/60 s, still short of 9.1 s, and the
  // next 0.1 s brings the total to 9.15 s.
  seconds(9.05);
  EXPECT_EQ(scene(), "FirstLaunch");
  seconds(0.1);
  EXPECT_EQ(scene(), "ShaveMainMenu") << "9.1 s after the confirmation, with no ad controller in the scene";
  EXPECT_EQ(engine().scenes().active_build_index(), 1);
}

TEST_F(AdsConsentFirstControllerTest, AReturningPlayerGoesStraightToTheSplashAndTheMenu) {
  start("FirstLaunch");
  engine().prefs().set_int(PrefKeys::ConsentAd, 1);
  frames(1);
  EXPECT_FALSE(shown(consent().consentad_untickpanel));
  EXPECT_TRUE(shown(consent().UserSplash));
  EXPECT_TRUE(splash_sound().is_playing()) << "the sound starts on the first frame";
  // Here the delay starts inside the first frame instead of at a button press. The waits end 9.0 s
  // and 9.15 s after that frame, on either side of the switch.
  seconds(9.0);
  EXPECT_EQ(scene(), "FirstLaunch");
  seconds(0.15);
  EXPECT_EQ(scene(), "ShaveMainMenu");
}

TEST_F(AdsConsentFirstControllerTest, AWithdrawalShowsTheConsentPanelOnTheNextStart) {
  start("FirstLaunch");
  engine().prefs().set_int(PrefKeys::ConsentAd, 1);
  frames(1);
  // Withdrawing while the splash runs stores 0 but does not stop the run: the menu still arrives,
  // and only the next start acts on the new value.
  consent().On_withdraw();
  EXPECT_EQ(pref(PrefKeys::ConsentAd), 0);
  EXPECT_TRUE(shown(consent().UserSplash)) << "nothing else changes now";
  seconds(9.2);
  EXPECT_EQ(scene(), "ShaveMainMenu");

  start("FirstLaunch");
  frames(1);
  EXPECT_TRUE(shown(consent().consentad_untickpanel));
  EXPECT_FALSE(shown(consent().UserSplash));
  // Unlike `Okbutton`, this one neither hides the panel nor starts the splash. The third start
  // below shows that the stored 1 is enough to skip the panel then.
  consent().On_consentokMainbutton();
  EXPECT_EQ(pref(PrefKeys::ConsentAd), 1);
  EXPECT_TRUE(shown(consent().consentad_untickpanel)) << "the other accept control only stores";

  start("FirstLaunch");
  frames(1);
  EXPECT_TRUE(shown(consent().UserSplash));
}

TEST_F(AdsConsentFirstControllerTest, ThePrivacyPolicyOpensOfflineAndMoreAppsOnlyOnline) {
  start("FirstLaunch");
  frames(1);
  const std::string privacy = WebAddresses::privacy_page(engine().settings());
  const std::string developer = WebAddresses::developer_page(engine().settings());
  // Offline comes first so that the refused `MoreApps` call leaves an empty list. The later
  // comparisons cover the full list in order, so a refused request that was kept and opened
  // afterwards would show up as an extra entry.
  engine().app().override_reachability(false);
  consent().MoreApps();
  EXPECT_TRUE(engine().app().opened_urls().empty());
  consent().PrivacyOpen();
  EXPECT_EQ(engine().app().opened_urls(), std::vector<std::string>{privacy});
  engine().app().override_reachability(true);
  consent().MoreApps();
  EXPECT_EQ(engine().app().opened_urls(), (std::vector<std::string>{privacy, developer}));
}

TEST_F(AdsConsentFirstControllerTest, TheAppOpenAdShowsAfterTheSplashWhenOnlineAndNotAdFree) {
  struct Case {
    bool online;
    int remove_ads;
    bool shows;
  };
  // RemoveAds 2 still shows the ad: only the exact value 1 means ad-free. The offline case has the
  // flag at 0, so the connection alone decides it.
  for (const Case& c :
       {Case{true, 0, true}, Case{true, 2, true}, Case{false, 0, false}, Case{true, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "online " << c.online << ", RemoveAds " << c.remove_ads);
    start("FirstLaunch");
    // With a fill rate of 1 a request for this format does not go unfilled by chance, so a missing
    // ad comes from the online or ad-free rule.
    engine::AdNetworkSettings always_fills;
    always_fills.of(engine::AdFormat::AppOpen).fill_rate = 1;
    engine().services().ad_network().configure(always_fills, 0);
    engine().prefs().set_int(PrefKeys::ConsentAd, 1);
    engine().app().override_reachability(c.online);
    // The remote configuration has completed (with its defaults: no server answers here), written
    // the ad-free flag and started the controller; the flag is then set as the case says.
    frames(3);
    // Stops the case if start-up has not got this far, because its own write to the ad-free flag
    // could then replace the value set next.
    ASSERT_TRUE(engine().log().memory().contains("InitCalled"));
    engine().prefs().set_int(PrefKeys::RemoveAds, c.remove_ads);
    ASSERT_NE(consent().mediation.get(), nullptr);
    ASSERT_EQ(consent().mediation.get(), MediationHandler::Instance.get());
    // Three frames and 8.85 s make 8.9 s, just before the offer at about 9.0 s. The 0.15 s window
    // below ends near 9.05 s, before the menu is due at about 9.1 s.
    seconds(8.85);
    EXPECT_EQ(engine().services().ad_network().fullscreen(), nullptr) << "not during the splash";

    // Frame by frame: game time stands still while an ad covers the app.
    const double offer = engine().time().time() + 0.15;
    while (!engine().services().ad_network().fullscreen() && engine().time().time() < offer) frames(1);
    const auto* ad = engine().services().ad_network().fullscreen();
    EXPECT_EQ(ad != nullptr, c.shows);
    if (ad) {
      EXPECT_EQ(ad->format, engine::AdFormat::AppOpen);
      // The app is paused under the ad: the menu waits for it.
      while (!engine().services().ad_network().fullscreen()->closable()) frames(1);
      EXPECT_EQ(scene(), "FirstLaunch");
      // Closing lets game time run again, so the 0.1 s wait below can complete.
      engine().services().ad_network().close_fullscreen();
    }
    EXPECT_EQ(scene(), "FirstLaunch") << "the menu follows 0.1 s after the offer";
    seconds(0.1);
    EXPECT_EQ(scene(), "ShaveMainMenu");
  }
}

// The scene file against what the consent scene relies on.
TEST_F(AdsConsentFirstControllerTest, TheSceneIsAuthoredAsTheControllerExpects) {
  // No frame is stepped here, so the values read are those of the scene file and not ones the
  // controller has changed.
  start("FirstLaunch");
  AdsConsentFirstController& c = consent();
  ASSERT_TRUE(c.consentad_untickpanel && c.consenttad_tickpanel && c.UserSplash);
  EXPECT_TRUE(c.consentad_untickpanel->active_self()) << "a first run shows the unticked panel";
  EXPECT_FALSE(c.consenttad_tickpanel->active_self());
  EXPECT_FALSE(c.UserSplash->active_self());
  const auto* sound = c.UserSplash->get_component<engine::AudioSource>();
  ASSERT_NE(sound, nullptr) << "the splash carries its sound";
  EXPECT_FALSE(sound->enabled()) << "authored switched off";
  EXPECT_TRUE(sound->play_on_enable) << "enabling it is what starts it";
  EXPECT_FALSE(sound->clip().empty());
  std::set<std::string> wired;
  // Walks from the scene roots, so controls outside the panel now showing are collected too.
  for (SceneObject* root : engine().roots())
    for (const engine::UiButton* b : root->get_components_in_children<engine::UiButton>())
      for (const engine::Wiring& w : b->on_press) {
        EXPECT_NE(w.target.get(), nullptr) << b->object().path() << " is wired to nothing";
        wired.insert(w.describe());
      }
  // A set holds each description once, so a count of 1 means at least one control runs the method;
  // two controls sharing it also pass.
  for (const char* w :
       {"AdsConsentFirstController.On_tickbutton", "AdsConsentFirstController.On_Untickbutton",
        "AdsConsentFirstController.Okbutton", "AdsConsentFirstController.PrivacyOpen",
        "AdsConsentFirstController.MoreApps", "AdsConsentFirstController.On_withdraw",
        "AdsConsentFirstController.On_consentokMainbutton"})
    EXPECT_EQ(wired.count(w), 1u) << "no control runs " << w;
  // Confirming is only possible once the box is ticked.
  for (const engine::UiButton* b : c.consentad_untickpanel->get_components_in_children<engine::UiButton>())
    for (const engine::Wiring& w : b->on_press) EXPECT_NE(w.describe(), "AdsConsentFirstController.Okbutton");
}

}  // namespace
