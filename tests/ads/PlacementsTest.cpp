// The placements decide when the controller's ads show: the interstitial and
// rewarded overlays count down and then ask; banners and the rectangle follow
// their object's enabled state; offline or ad-free they ask for nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/BannerAdz.h"
#include "ads/CountdownBar.h"
#include "ads/InterstitialMatching.h"
#include "ads/LoadInterstitial.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/Show_Admob_InterstitialAd.h"
#include "platform/services/AppServices.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every test in this fixture starts with the ad service already running, and the helpers drive the
// scene by object name. label and bar read the widgets as they stand after the last frame, so a
// test sees what a player would see.
class PlacementsTest : public AdsFixture {
 protected:
  void SetUp() override {
    start_ads();
    seconds(0.5);
  }
  std::string label(const std::string& name) { return object(name).get_component<engine::UiText>()->text; }
  float bar(const std::string& name) { return object(name).get_component<engine::UiSlider>()->value(); }
  /// Frames until the object switches itself off (at most `limit`), with the label of each frame.
  std::vector<std::string> run_overlay(const std::string& overlay, const std::string& text, int limit = 600) {
    std::vector<std::string> labels;
    // The active state is checked before each frame, so an overlay that is already off yields an
    // empty list. The limit ends the loop if the overlay never switches off; at 60 frames per
    // second the default of 600 is ten seconds.
    for (int i = 0; i < limit && object(overlay).active_self(); ++i) {
      frames(1);
      // The label is read after the frame has run, so the last entry comes from the frame in which
      // the overlay switched itself off. That is why the tests expect "0", the reset text, at the
      // back of the list.
      labels.push_back(label(text));
    }
    return labels;
  }
  int count_logged(const std::string& text) {
    int n = 0;
    // The comparison is on the whole text, and each match adds 1 through the bool's conversion to
    // int.
    for (const engine::LogRecord& r : engine.log().memory().records()) n += r.text == text;
    return n;
  }
};

TEST_F(PlacementsTest, TheInterstitialOverlayCountsDownThenShowsTheAdAndSwitchesItselfOff) {
  engine.time().set_time_scale(0);  // the game stopped by the pause panel: the overlay runs all the same
  object("InterstitialOverlay").set_active(true);
  EXPECT_EQ(engine.time().time_scale(), 1);
  const std::vector<std::string> labels = run_overlay("InterstitialOverlay", "InterText");
  // 2.5 per second from 0: 24 frames at 60 per second; the label never shows 100 between frames.
  ASSERT_EQ(labels.size(), 24u);
  // One frame adds 2.5/60, about 0.0417, so the first label is 4.17 rounded to 4%. After 23 frames
  // the bar is at 0.958, shown as 96%; the 24th frame reaches 1 and resets bar and label within
  // the same step.
  EXPECT_EQ(labels.front(), "<size=150>4%</size>");
  EXPECT_EQ(labels[22], "<size=150>96%</size>");
  EXPECT_EQ(labels.back(), "0");
  EXPECT_EQ(bar("InterBar"), 0);
  EXPECT_EQ(fullscreen(), "INTER");
  EXPECT_TRUE(object("InterstitialOverlay").get_component<InterstitialMatching>()->once);
  watch_to_the_end();

  // Each activation is a run of its own.
  seconds(0.6);
  object("InterstitialOverlay").set_active(true);
  EXPECT_EQ(run_overlay("InterstitialOverlay", "InterText").size(), 24u);
  EXPECT_EQ(fullscreen(), "INTER");
}

TEST_F(PlacementsTest, TheBarShowsAHundredOnlyInTheFinishingStep) {
  engine::SceneObject& o = engine.create_object("Bar");
  auto& slider = o.add_component<engine::UiSlider>();
  auto& text = o.add_component<engine::UiText>();
  slider.set_value(0.9f);
  EXPECT_FALSE(countdown::fill(&slider, &text, 25, 0.02));
  EXPECT_EQ(text.text, "<size=150>95%</size>");
  EXPECT_TRUE(countdown::fill(&slider, &text, 25, 0.02));
  EXPECT_EQ(text.text, "<size=150>100%</size>");
  countdown::reset(&slider, &text);
  EXPECT_EQ(text.text, "0");
  // A bar whose maximum is above 1 passes 1 without holding it, and never finishes.
  slider.set_range(0, 2);
  slider.set_value(0.99f);
  // From 0.99 the first step gives 1.04, so the value is never exactly 1 and fill keeps returning
  // false. A hundred steps of 0.05 would add 5, but the slider's range stops it at 2.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(countdown::fill(&slider, &text, 25, 0.02));
  EXPECT_EQ(slider.value(), 2);
}

// The label's number is "F0": a bar at a half percent shows the next whole one.
TEST_F(PlacementsTest, TheLabelRoundsAHalfPercentUp) {
  engine::SceneObject& o = engine.create_object("Bar");
  auto& slider = o.add_component<engine::UiSlider>();
  auto& text = o.add_component<engine::UiText>();
  const struct {
    float value;
    const char* label;
  } cases[] = {
      {0.125f, "<size=150>13%</size>"}, {0.625f, "<size=150>63%</size>"}, {0.5f, "<size=150>50%</size>"}};
  for (const auto& c : cases) {
    slider.set_value(c.value);
    countdown::fill(&slider, &text, 25, 0);
    EXPECT_EQ(text.text, c.label) << c.value;
  }
}

TEST_F(PlacementsTest, OfflineTheInterstitialOverlaySwitchesItselfOffInTheFrameItIsEnabled) {
  engine.app().override_reachability(false);
  object("InterstitialOverlay").set_active(true);
  // No frame has run since the activation, so the check for a connection takes effect inside
  // set_active itself. The label stays empty because neither the countdown nor its reset has
  // written to it.
  EXPECT_FALSE(object("InterstitialOverlay").active_self());
  seconds(1);
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_EQ(label("InterText"), "");
}

// The RemoveAds preference does not shorten the overlay: it runs the same 24 frames and resets its
// label, and only the ad request at the end is dropped, before its log line is written.
TEST_F(PlacementsTest, AdFreeTheInterstitialOverlayStillCountsDownButShowsNothing) {
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  object("InterstitialOverlay").set_active(true);
  const std::vector<std::string> labels = run_overlay("InterstitialOverlay", "InterText");
  EXPECT_EQ(labels.size(), 24u);
  EXPECT_EQ(labels.back(), "0");
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_FALSE(logged("AD Inter Called"));
}

TEST_F(PlacementsTest, TheRewardedOverlayRunsOnlyWithTheRewardSwitchAndAsksForExactlyOneRewardedAd) {
  RewardedLoadingAds& overlay = *object("RewardedOverlay").get_component<RewardedLoadingAds>();
  overlay.setvalue(0);
  object("RewardedOverlay").set_active(true);
  // Three seconds is well beyond the 1.1 seconds a full countdown takes, so a bar still at 0 means
  // that it never started.
  seconds(3);
  EXPECT_TRUE(object("RewardedOverlay").active_self()) << "idle: no countdown";
  EXPECT_EQ(bar("RewardBar"), 0);
  EXPECT_EQ(count_logged("AD Rewarded Called"), 0);
  object("RewardedOverlay").set_active(false);

  overlay.setvalue(1);
  EXPECT_EQ(engine.prefs().get_int(PrefKeys::Reward), 1);
  controller().ShowRewardedVideo([] {});  // so that a rewarded ad is ready
  seconds(0.5);
  // The preparing call to ShowRewardedVideo may have written this line too, so later checks
  // compare against this baseline instead of zero.
  const int asked = count_logged("AD Rewarded Called");
  object("RewardedOverlay").set_active(true);
  const std::vector<std::string> labels = run_overlay("RewardedOverlay", "RewardText");
  // 0.9 per second from 0: about 1.1 seconds.
  EXPECT_NEAR(static_cast<double>(labels.size()) / 60, 1.1, 0.05);
  EXPECT_EQ(labels.back(), "0");
  EXPECT_EQ(count_logged("AD Rewarded Called"), asked + 1);
  EXPECT_EQ(fullscreen(), "REWARDED");
  watch_to_the_end();
  EXPECT_EQ(count_logged("Reward Game"), 1);

  // Finished: enabling it again does not start it over.
  object("RewardedOverlay").set_active(true);
  seconds(2);
  EXPECT_EQ(count_logged("AD Rewarded Called"), asked + 1);
  // rewardshowstart asks at once and finishes again.
  seconds(0.5);
  overlay.rewardshowstart();
  EXPECT_TRUE(logged("ENTER??"));
  EXPECT_FALSE(object("RewardedOverlay").active_self());
  EXPECT_EQ(count_logged("AD Rewarded Called"), asked + 2);
  EXPECT_TRUE(overlay.once);
}

TEST_F(PlacementsTest, OfflineRewardShowStartSwitchesTheOverlayOffWithoutAnAd) {
  RewardedLoadingAds& overlay = *object("RewardedOverlay").get_component<RewardedLoadingAds>();
  overlay.setvalue(1);
  object("RewardedOverlay").set_active(true);
  engine.app().override_reachability(false);
  overlay.rewardshowstart();
  EXPECT_FALSE(object("RewardedOverlay").active_self());
  EXPECT_FALSE(logged("ENTER??"));
  EXPECT_FALSE(logged("AD Rewarded Called"));
}

TEST_F(PlacementsTest, TheInterstitialControlIsArmedWhenEnabledWithAdsAllowed) {
  Show_Admob_InterstitialAd& control =
      *object("InterstitialButton").get_component<Show_Admob_InterstitialAd>();
  control.ShowInterStitial();
  EXPECT_EQ(fullscreen(), "none") << "not armed before it is enabled";
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  object("InterstitialButton").set_active(true);
  EXPECT_FALSE(control.Go);
  // The preference is looked at when the object is enabled, so changing it on an active object
  // would not arm the control. The object is switched off first to make the next activation a
  // fresh one.
  object("InterstitialButton").set_active(false);
  engine.prefs().set_int(PrefKeys::RemoveAds, 0);
  object("InterstitialButton").set_active(true);
  EXPECT_TRUE(control.Go);
  object("InterstitialButton").set_active(false);
  // Go survives the object being disabled, and ShowInterStitial depends on that flag and not on
  // the active state.
  control.ShowInterStitial();
  EXPECT_EQ(fullscreen(), "INTER") << "armed for good";
}

TEST_F(PlacementsTest, BannersAndTheRectangleFollowTheirObjectsAndTheBannersSurviveSceneLoads) {
  object("Banners").set_active(true);
  object("Rectangle").set_active(true);
  seconds(0.6);
  EXPECT_THAT(views(), ElementsAre("banner-left", "banner-right", "rect-unit"));
  EXPECT_EQ(engine.services().ad_network().view("rect-unit")->position, engine::AdViewPosition::BottomLeft);
  object("Rectangle").set_active(false);
  EXPECT_THAT(views(), ElementsAre("banner-left", "banner-right"));

  engine::SceneObject* banners = &object("Banners");
  load_scene();  // the old scene's rectangle object is gone; the banners' object stays
  EXPECT_EQ(engine.find_all(*engine::ClassRegistry::instance().of<BannerAdz>()).size(), 2u);
  EXPECT_TRUE(banners->active_self());
  EXPECT_THAT(views(), ElementsAre("banner-left", "banner-right"));
  banners->set_active(false);
  EXPECT_THAT(views(), IsEmpty());

  // Ad-free, or offline: enabling shows nothing.
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  banners->set_active(true);
  engine.find_object("Rectangle")->set_active(true);
  seconds(0.6);
  EXPECT_THAT(views(), IsEmpty());
  banners->set_active(false);
  engine.find_object("Rectangle")->set_active(false);
  engine.prefs().set_int(PrefKeys::RemoveAds, 0);
  engine.app().override_reachability(false);
  banners->set_active(true);
  seconds(0.6);
  EXPECT_THAT(views(), IsEmpty());
}

// Ad-free the banners and the rectangle are never created, and their objects going away hides
// nothing: that is no fault to warn about at every scene change and every exit.
TEST_F(PlacementsTest, AdFreeThePlacementsGoingAwayLeaveNoWarning) {
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  object("Banners").set_active(true);
  object("Rectangle").set_active(true);
  seconds(0.6);
  const std::uint64_t before = engine.log().next_sequence();
  object("Banners").set_active(false);
  object("Rectangle").set_active(false);
  seconds(0.1);
  EXPECT_THAT(views(), IsEmpty());
  for (const engine::LogRecord& r : engine.log().memory().records()) {
    if (r.sequence < before) continue;
    EXPECT_LT(r.level, engine::LogLevel::Warning) << r.text;
  }
}

// Has no SetUp of its own that starts the ads, so a test can enable objects first and call
// initialize itself.
class PlacementsBeforeStartTest : public AdsFixture {};

TEST_F(PlacementsBeforeStartTest, ABannerObjectEnabledBeforeTheServiceIsUpShowsNoBannerUntilEnabledAgain) {
  load_scene();
  object("Banners").set_active(true);
  controller().initialize(true);
  // Banners normally appear within 0.6 seconds of enabling, so three seconds rules out a late
  // start: the early request is not kept for when the service comes up.
  seconds(3);
  EXPECT_THAT(views(), IsEmpty());
  object("Banners").set_active(false);
  object("Banners").set_active(true);
  seconds(0.6);
  EXPECT_THAT(views(), ElementsAre("banner-left", "banner-right"));
  EXPECT_EQ(object("AdController").get_component<LoadInterstitial>()->mediation.get(), &controller());
}

}  // namespace
