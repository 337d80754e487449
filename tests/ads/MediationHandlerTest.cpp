// The ad controller: nothing before the service is up, the ad-free gates, the
// 30-second app-open rule on resume, the rewarded path, the reload after a
// close, the attribution start-up and the one surviving controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/RewardedVideoAdz.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AppServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/OutboxAttributionService.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MediationHandlerTest : public AdsFixture {
 protected:
  // Every show the game can ask for.
  void ask_for_everything() {
    controller().showInterstitial();
    controller().ShowAppOpen();
    controller().ShowBanner();
    controller().ShowBanner1();
    controller().ShowRectBanner(engine::AdViewPosition::BottomLeft);
    controller().ShowRewardedVideo([this] { ++rewards; });
  }
  int rewards = 0;
};

TEST_F(MediationHandlerTest, NothingShowsBeforeTheServiceReportsItIsUp) {
  load_scene();
  ask_for_everything();
  controller().initialize(true);
  EXPECT_TRUE(logged("InitCalled"));
  EXPECT_EQ(engine.find_object("LogText")->get_component<engine::UiText>()->text, "InitCalled");
  ask_for_everything();
  seconds(0.9);
  ask_for_everything();
  seconds(2);
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_THAT(views(), IsEmpty());
  EXPECT_FALSE(controller().IsRewardedVideoAvailable());
  EXPECT_FALSE(logged("AD Inter Called"));
  EXPECT_TRUE(controller().InitSucceded);
  EXPECT_TRUE(logged("InitSuccess"));
  EXPECT_TRUE(engine.services().ad_network().has_user_consent());
  EXPECT_THAT(engine.services().ad_network().test_devices(), ElementsAre("test-device-1"));
  // Up: the interstitial and the app-open ad were asked for, the rewarded ad was not.
  seconds(0.5);
  EXPECT_TRUE(engine.ads().is_ready(engine::AdFormat::Interstitial, "inter-unit"));
  EXPECT_TRUE(engine.ads().is_ready(engine::AdFormat::AppOpen, "open-unit"));
  EXPECT_FALSE(controller().CanShowReward());
  EXPECT_EQ(rewards, 0);
}

TEST_F(MediationHandlerTest, AdFreeBlocksInterstitialsBannersAndAppOpenButNotRewardedOrTheRectangle) {
  start_ads();
  seconds(0.5);
  controller().ShowRewardedVideo([] {});  // the first rewarded ad is asked for by the first request
  seconds(0.5);
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  controller().showInterstitial();
  controller().ShowAppOpen();
  controller().ShowBanner();
  controller().ShowBanner1();
  controller().ShowRectBanner(engine::AdViewPosition::BottomLeft);
  seconds(1);
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_THAT(views(), ElementsAre("rect-unit"));
  controller().ShowRewardedVideo([this] { ++rewards; });
  EXPECT_EQ(fullscreen(), "REWARDED");
  watch_to_the_end();
  EXPECT_EQ(rewards, 1);

  // Any other stored value lets ads show.
  engine.prefs().set_int(PrefKeys::RemoveAds, 2);
  controller().ShowBanner();
  controller().ShowBanner1();
  seconds(0.6);
  EXPECT_THAT(views(), ElementsAre("banner-left", "banner-right", "rect-unit"));
  const auto* left = engine.services().ad_network().view("banner-left");
  EXPECT_EQ(left->position, engine::AdViewPosition::TopLeft);
  EXPECT_EQ(engine.services().ad_network().view("banner-right")->position, engine::AdViewPosition::TopRight);
  EXPECT_EQ(left->extra_parameters.at("adaptive_banner"), "true");
  EXPECT_EQ(left->shown_width(), 300);
  controller().HideBanner();
  controller().HideRectBanner();
  EXPECT_THAT(views(), IsEmpty());
}

TEST_F(MediationHandlerTest, AShownInterstitialIsReplacedAfterItClosesAndNotShownTwice) {
  start_ads();
  controller().showInterstitial();
  EXPECT_EQ(fullscreen(), "none") << "not loaded yet: asked for again, nothing shown";
  EXPECT_TRUE(logged("AD Inter Called"));
  seconds(0.5);
  controller().showInterstitial();
  EXPECT_EQ(fullscreen(), "INTER");
  watch_to_the_end();
  EXPECT_FALSE(engine.ads().is_ready(engine::AdFormat::Interstitial, "inter-unit"));
  seconds(0.5);
  EXPECT_TRUE(engine.ads().is_ready(engine::AdFormat::Interstitial, "inter-unit")) << "reloaded on close";
}

TEST_F(MediationHandlerTest, TheAppOpenAdOnResumeWaitsMoreThanThirtySecondsOfTheAdTimer) {
  start_ads();
  seconds(0.5);
  auto resume = [this] {
    engine.set_paused(true);
    engine.set_paused(false);
  };
  // Exactly 30.0 s: no ad, and the timer is left as it was.
  clock_advance(30);
  resume();
  EXPECT_EQ(fullscreen(), "none");
  clock_advance(0.5);
  resume();
  EXPECT_EQ(fullscreen(), "APPOPEN") << "30.5 s after the same start";
  EXPECT_TRUE(logged("AD OPEN Called"));
  watch_to_the_end();
  seconds(0.5);

  // After 31 s while ad-free: no ad, but the timer restarts, so 20 s later nothing either.
  clock_advance(31);
  engine.prefs().set_int(PrefKeys::RemoveAds, 1);
  resume();
  EXPECT_EQ(fullscreen(), "none");
  engine.prefs().set_int(PrefKeys::RemoveAds, 0);
  clock_advance(20);
  resume();
  EXPECT_EQ(fullscreen(), "none");

  // A shown interstitial sets the timer: a resume 10 s after it shows nothing.
  clock_advance(25);
  controller().showInterstitial();
  ASSERT_EQ(fullscreen(), "INTER");
  watch_to_the_end();
  clock_advance(10);
  resume();
  EXPECT_EQ(fullscreen(), "none");
}

// Offline from the start, every request fails: a resume after 31 s shows nothing and nothing is
// reported. An app-open ad loaded while online still shows once the connection is gone.
TEST_F(MediationHandlerTest, OfflineFromTheStartAResumeShowsNothingButAnAdLoadedOnlineStillShows) {
  engine.app().override_reachability(false);
  start_ads();
  seconds(0.5);
  clock_advance(31);
  engine.set_paused(true);
  engine.set_paused(false);
  EXPECT_TRUE(logged("AD OPEN Called"));
  seconds(0.5);
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_TRUE(logged("ad network: APPOPEN ad unit 'open-unit' failed to load: network error (code 2)"));
  EXPECT_EQ(controller().oppenApp_imppCount, 0);
  EXPECT_EQ(outbox_size("analytics"), 0u);

  engine.app().override_reachability(true);
  controller().ShowAppOpen();
  seconds(0.6);
  engine.app().override_reachability(false);
  clock_advance(31);
  engine.set_paused(true);
  engine.set_paused(false);
  EXPECT_EQ(fullscreen(), "APPOPEN");
  watch_to_the_end();
  EXPECT_EQ(controller().oppenApp_imppCount, 1);
  EXPECT_EQ(outbox_size("analytics"), 1u);
}

// A ready interstitial that fails to show is dropped as any ad that cannot be shown: nothing covers
// the app, nothing is paid or reported, and the next call requests another.
TEST_F(MediationHandlerTest, AnInterstitialThatFailsToShowIsDroppedAndTheNextCallRequestsOne) {
  network.failures_of(engine::AdFormat::Interstitial).show_failure_rate = 1;
  configure();
  start_ads();
  seconds(0.5);
  ASSERT_TRUE(engine.ads().is_ready(engine::AdFormat::Interstitial, "inter-unit"));
  controller().showInterstitial();
  frames(2);
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_FALSE(engine.covered_by_ad());
  EXPECT_TRUE(logged("ad network: INTER ad unit 'inter-unit' failed to show: display failed (code 5)"));
  EXPECT_EQ(controller().inters_imppCount, 0);
  EXPECT_EQ(outbox_size("analytics"), 0u);
  controller().showInterstitial();
  seconds(0.6);
  EXPECT_TRUE(engine.ads().is_ready(engine::AdFormat::Interstitial, "inter-unit"));
}

TEST_F(MediationHandlerTest, BeforeTheServiceIsUpAResumeAfterThirtyOneSecondsStillRestartsTheTimer) {
  load_scene();
  clock_advance(31);
  engine.set_paused(true);
  engine.set_paused(false);
  controller().initialize(true);
  seconds(1.6);
  clock_advance(20);
  engine.set_paused(true);
  engine.set_paused(false);
  EXPECT_EQ(fullscreen(), "none") << "51 s after start, but 20 s after the timer restarted";
  clock_advance(11);
  engine.set_paused(false);
  EXPECT_EQ(fullscreen(), "APPOPEN");
}

// Updates before the controller's in every frame and notes what it sees: the reward's flag
// raised by the notification, and how many rewards ran so far.
class RewardProbe : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RewardProbe>&) {}
  void on_update() override {
    if (MediationHandler::Instance) seen.push_back({MediationHandler::Instance->isRewarded, *rewards});
  }
  struct Seen {
    bool flag;
    int rewards;
  };
  std::vector<Seen> seen;
  const int* rewards = nullptr;
};
BARBER_REGISTER(RewardProbe);

TEST_F(MediationHandlerTest, TheRewardRunsOnceInTheUpdateAfterTheRewardOnlyForAnAdThatWasReady) {
  engine::SceneObject& probe_object = engine.create_object("Probe");
  engine.keep_across_loads(probe_object);
  RewardProbe& probe = probe_object.add_component<RewardProbe>();
  probe.rewards = &rewards;
  start_ads();
  // Not ready: the action is dropped, a rewarded ad is asked for.
  controller().ShowRewardedVideo([this] { rewards += 100; });
  EXPECT_EQ(fullscreen(), "none");
  EXPECT_TRUE(logged("AD Rewarded Called"));
  seconds(0.5);
  ASSERT_TRUE(controller().IsRewardedVideoAvailable());

  controller().ShowRewardedVideo([this] { ++rewards; });
  ASSERT_EQ(fullscreen(), "REWARDED");
  probe.seen.clear();
  watch_to_the_end();
  seconds(2);
  // One frame in which the notification had raised the flag and the reward had not run; from
  // that frame's controller update on, exactly one reward.
  std::size_t raised = 0;
  for (std::size_t i = 0; i < probe.seen.size(); ++i)
    if (probe.seen[i].flag) {
      ++raised;
      EXPECT_EQ(probe.seen[i].rewards, 0);
      ASSERT_LT(i + 1, probe.seen.size());
      EXPECT_FALSE(probe.seen[i + 1].flag);
      EXPECT_EQ(probe.seen[i + 1].rewards, 1);
    }
  EXPECT_EQ(raised, 1u);
  EXPECT_EQ(rewards, 1);

  // Closed early: nothing.
  seconds(0.5);
  controller().ShowRewardedVideo([this] { rewards += 10; });
  ASSERT_EQ(fullscreen(), "REWARDED");
  seconds(3.1);
  ASSERT_TRUE(engine.services().ad_network().close_fullscreen());
  seconds(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(controller().isRewarded);
}

TEST_F(MediationHandlerTest,
       ASecondControllerDestroysItsObjectWithEveryBehaviourOnItAndTheFirstKeepsItsState) {
  start_ads();
  controller().banner_imppCount = 7;
  MediationHandler* first = &controller();
  // The first scene loaded again: its controller object comes again.
  load_scene();
  EXPECT_EQ(&controller(), first);
  EXPECT_TRUE(first->InitSucceded);
  EXPECT_EQ(first->banner_imppCount, 7);
  const engine::ClassDescription& loader = *engine::ClassRegistry::instance().find("LoadInterstitial");
  std::vector<engine::SceneObject*> controllers;
  for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().find("MediationHandler")))
    controllers.push_back(&c->object());
  ASSERT_EQ(controllers.size(), 1u);
  EXPECT_EQ(engine.find_all(loader).size(), 1u) << "the duplicate's other behaviour went with it";
  EXPECT_EQ(engine.find_all(loader)[0]->object().get_component<MediationHandler>(), first);
}

TEST_F(MediationHandlerTest, TheAttributionServiceStartsOutsideTheGdprAreaUntilTheRegionIsKnown) {
  struct Case {
    engine::ConsentGeography geography;
    bool after_start;  // asked once the ad service is up, so that it knows the region
    const char* line;
    std::vector<std::string> records;
  };
  const std::string outside =
      R"({"type":"initialize","config":{"debug_mode":false,"logging":true,"gdpr_area":false,)"
      R"("child_directed":false,"custom_domain":"","attribution_callback":false}})";
  const std::string inside =
      R"({"type":"initialize","config":{"debug_mode":true,"logging":true,"gdpr_area":true,)"
      R"("child_directed":false,"custom_domain":"","attribution_callback":false}})";
  const std::vector<Case> cases = {
      {engine::ConsentGeography::Gdpr,
       false,
       "This is not an EU User  ---- Hide Consent Form",
       {R"({"type":"preinitialize"})", outside}},
      {engine::ConsentGeography::Other,
       true,
       "This is not an EU User  ---- Hide Consent Form",
       {R"({"type":"preinitialize"})", outside}},
      {engine::ConsentGeography::Gdpr,
       true,
       "This is an EU User ---- Show Consent Form",
       {R"({"type":"preinitialize"})", inside, R"({"type":"gdpr_area","in_gdpr_area":true})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + std::string(c.after_start ? " after start" : " before start"));
    network.geography = c.geography;
    configure();
    engine.services().outbox("attribution")->remove_sent([&] {
      std::vector<std::string> ids;
      for (const auto& r : engine.services().outbox("attribution")->records()) ids.push_back(r.id);
      return ids;
    }());
    load_scene();
    controller().initialize(true);
    if (c.after_start) seconds(1.1);
    const std::uint64_t mark = engine.log().next_sequence();
    controller().InitializeSolarEngine();
    EXPECT_TRUE(engine.log().memory().contains("Initial Solar Engine", mark));
    EXPECT_TRUE(engine.log().memory().contains(c.line, mark));
    std::vector<std::string> bodies;
    for (const auto& r : engine.services().outbox("attribution")->records()) {
      nlohmann::ordered_json fields = r.fields;
      fields.erase("id");
      fields.erase("time");
      for (const auto& [key, value] : engine.services().envelope().fields().items()) fields.erase(key);
      bodies.push_back(fields.dump());
    }
    EXPECT_EQ(bodies, c.records);
    EXPECT_EQ(engine.services().attribution_outbox().app_key(), kAppKey);
  }
}

TEST_F(MediationHandlerTest, OutsideTheAuthoringToolsTheControllerSwitchesTheDebugLogOff) {
  for (bool authoring : {false, true}) {
    engine::EngineSetup setup;
    setup.authoring_tools = authoring;
    engine::Engine device(std::move(setup));
    engine::SceneLoadResult result = engine::SceneLoader::load_file(BARBER_ADS_DATA "/AdScene.json");
    ASSERT_TRUE(result.ok());
    device.adopt(std::move(result.scene));
    EXPECT_EQ(device.log().enabled(), authoring);
  }
}

}  // namespace
