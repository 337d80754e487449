// A full-screen ad covers the app as on a phone: the app is paused, no frame
// of the game runs and game time stands still while the ad network's own time
// goes on; the services' notifications still arrive; when the ad closes the app
// is resumed and its frames go on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/reflect/ClassBuilder.h"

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
  CoverProbe& probe = engine.create_object("Probe").add_component<CoverProbe>();
  AdNetworkSettings settings;
  for (AdFormatSettings& f : settings.formats) f = {1, 0.5, 0.5, 0.01, 0.01, 5, 3, 30};
  engine.ad_network().configure(settings, 1);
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
  EXPECT_NEAR(engine.ad_network().fullscreen()->shown_for, 1.0, 1e-6);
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

}  // namespace
}  // namespace engine
