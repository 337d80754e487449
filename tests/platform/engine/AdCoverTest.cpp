// A full-screen ad covers the app as on a phone: the app is paused, no frame
// of the game runs and game time stands still while the ad network's own time
// goes on; the services' notifications still arrive; when the ad closes the app
// is resumed and its frames go on. In the background no frame of the game runs
// at all, and a click on a full-screen ad takes the player there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace engine {
namespace {

class CoverProbe : public Component {
 public:
  static void describe(ClassBuilder<CoverProbe>&) {}
  void on_update() override { events.push_back("update"); }
  void on_app_pause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  std::vector<std::string> events;
};
BARBER_REGISTER(CoverProbe);

TEST(AdCoverTest, AFullScreenAdPausesTheAppUntilItClosesWhileNotificationsArrive) {
  Engine engine;
  engine.app().override_reachability(true);
  CoverProbe& probe = engine.create_object("Probe").add_component<CoverProbe>();
  AdNetworkSettings settings;
  for (AdFormatSettings& f : settings.formats) f = {1, 0.5, 0.5, 0.01, 0.01, 5, 3, 30};
  engine.services().ad_network().configure(settings, 1);
  std::vector<std::string> told;
  engine.ads().set_handler(AdFormat::Interstitial, AdEvent::RevenuePaid,
                           [&](const std::string&, const AdInfo&) { told.push_back("revenue"); });
  engine.ads().set_handler(AdFormat::Interstitial, AdEvent::Hidden,
                           [&](const std::string&, const AdInfo&) { told.push_back("hidden"); });
  engine.ads().set_sdk_key("key");
  engine.ads().initialize();
  for (int i = 0; i < 150; ++i) engine.step(1.0 / 60);
  engine.ads().load(AdFormat::Interstitial, "inter");
  for (int i = 0; i < 40; ++i) engine.step(1.0 / 60);
  ASSERT_TRUE(engine.ads().is_ready(AdFormat::Interstitial, "inter"));

  engine.ads().show(AdFormat::Interstitial, "inter");
  probe.events.clear();
  const double game_time = engine.time().time();
  for (int i = 0; i < 60; ++i) engine.step(1.0 / 60);
  EXPECT_TRUE(engine.covered_by_ad());
  EXPECT_THAT(probe.events, ::testing::ElementsAre("pause"));
  EXPECT_EQ(engine.time().time(), game_time);
  EXPECT_NEAR(engine.services().ad_network().fullscreen()->shown_for, 1.0, 1e-6);
  EXPECT_THAT(told, ::testing::ElementsAre("revenue"));

  // It closes by itself after its five seconds; the frame that follows runs the game again.
  for (int i = 0; i < 241; ++i) engine.step(1.0 / 60);
  EXPECT_FALSE(engine.covered_by_ad());
  EXPECT_THAT(told, ::testing::ElementsAre("revenue", "hidden"));
  ASSERT_GE(probe.events.size(), 3u);
  EXPECT_EQ(probe.events[1], "resume");
  EXPECT_EQ(probe.events[2], "update");
  EXPECT_GT(engine.time().time(), game_time);
}

TEST(AdCoverTest, TheBackgroundStopsTheGameAndAClickOnAnAdLeavesTheAppUntilThePlayerIsBack) {
  Engine engine;
  engine.app().override_reachability(true);
  engine.app().set_url_opener({});
  engine.settings().set("store_pages", {"https://store.example.com/apps/barber-shop-two"});
  AdNetworkSettings settings;
  std::vector<std::string> errors;
  ASSERT_TRUE(settings.read(engine.settings(), "test", errors));
  for (AdFormatSettings& f : settings.formats) f = {1, 0.5, 0.5, 0.01, 0.01, 5, 3, 30};
  engine.services().ad_network().configure(settings, 1);
  CoverProbe& probe = engine.create_object("Probe").add_component<CoverProbe>();
  std::vector<std::string> told;
  engine.ads().set_handler(AdFormat::Interstitial, AdEvent::Clicked,
                           [&](const std::string&, const AdInfo&) { told.push_back("clicked"); });
  engine.ads().set_sdk_key("key");
  engine.ads().initialize();
  const auto steps = [&engine](int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  };
  steps(150);

  probe.events.clear();
  const double game_time = engine.time().time();
  engine.set_paused(true);
  engine.main_thread().post([&told] { told.push_back("posted"); });
  steps(60);
  EXPECT_TRUE(engine.in_background());
  EXPECT_THAT(probe.events, ::testing::ElementsAre("pause")) << "no update in the background";
  EXPECT_EQ(engine.time().time(), game_time);
  EXPECT_THAT(told, ::testing::IsEmpty()) << "what the services tell waits for the return";
  engine.set_paused(false);
  steps(1);
  EXPECT_THAT(probe.events, ::testing::ElementsAre("pause", "resume", "update"));
  EXPECT_THAT(told, ::testing::ElementsAre("posted"));

  // The click opens the promoted page: the player is away, and the ad waits for them.
  engine.ads().load(AdFormat::Interstitial, "inter");
  steps(40);
  engine.ads().show(AdFormat::Interstitial, "inter");
  steps(1);
  probe.events.clear();
  ASSERT_TRUE(engine.services().ad_network().click_fullscreen());
  EXPECT_EQ(engine.app().opened_urls().size(), 1u);
  EXPECT_TRUE(engine.in_background());
  steps(600);
  ASSERT_NE(engine.services().ad_network().fullscreen(), nullptr);
  EXPECT_LT(engine.services().ad_network().fullscreen()->shown_for, 0.1);
  EXPECT_THAT(probe.events, ::testing::IsEmpty()) << "paused under the ad already";
  // Back: the ad again, and the app is told of its resume once the ad has closed.
  engine.set_paused(false);
  steps(200);
  EXPECT_THAT(probe.events, ::testing::IsEmpty());
  ASSERT_TRUE(engine.services().ad_network().close_fullscreen());
  steps(1);
  EXPECT_THAT(probe.events, ::testing::ElementsAre("resume", "update"));
  EXPECT_THAT(told, ::testing::ElementsAre("posted", "clicked"));
}

}  // namespace
}  // namespace engine
