#pragma once
// A small world for ad tests: an engine on a manual wall clock, settings with
// keys and house ads, an ad network that fills everything after 0.5 s for
// 0.0025 dollars, and the test scene of tests/data/ads (the controller, its
// log label and one object per placement, switched off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AppServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAppKey = "0123456789abcdef";
  static constexpr double kFrame = 1.0 / 60;

  explicit AdsFixture(std::unique_ptr<engine::ManualClock> clock = std::make_unique<engine::ManualClock>())
      : wall_clock(clock.get()), engine(setup(std::move(clock))) {
    engine.app().set_url_opener({});
    engine.app().override_reachability(true);
    engine.settings().set("ad_sdk_key", "sdk-key");
    engine.settings().set("attribution_app_key", kAppKey);
    engine.settings().set("store_pages", {"https://store.example.com/apps/barber-shop-two"});
    std::vector<std::string> errors;
    EXPECT_TRUE(network.read(engine.settings(), "test", errors));
    network.startup_seconds = 1;
    network.networks = {"Exchange One"};
    for (engine::AdFormatSettings& f : network.formats) f = {1, 0.5, 0.5, 0.0025, 0.0025, 5, 3, 30};
    configure();
  }
  void configure() { engine.services().ad_network().configure(network, 3); }

  void load_scene() {
    engine::SceneLoadResult result = engine::SceneLoader::load_file(BARBER_ADS_DATA "/AdScene.json");
    std::string errors;
    for (const auto& e : result.errors) errors += e + "\n";
    ASSERT_TRUE(result.ok()) << errors;
    engine.adopt(std::move(result.scene));
    frames(1);
  }
  /// The scene, then the start-up that the remote configuration makes, until the network is up.
  void start_ads() {
    load_scene();
    controller().initialize(true);
    controller().InitializeSolarEngine();
    seconds(1.1);
    ASSERT_TRUE(controller().InitSucceded);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  /// Moves the wall clock (the ad timer's).
  void clock_advance(double s) {
    wall_clock->advance(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
  }

  MediationHandler& controller() { return *MediationHandler::Instance; }
  engine::SceneObject& object(const std::string& name) {
    engine::SceneObject* o = engine.find_object(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  /// The format of the full-screen ad on screen, or "none".
  std::string fullscreen() const {
    const auto* ad = engine.services().ad_network().fullscreen();
    return ad ? engine::ad_format_name(ad->format) : "none";
  }
  /// The units of the views on screen, in order.
  std::vector<std::string> views() const {
    std::vector<std::string> units;
    for (const auto* v : engine.services().ad_network().views()) units.push_back(v->ad_unit_id);
    return units;
  }
  /// Lets a full-screen ad run to its end, and the frame after it, when the app is back.
  /// (A player who clicked it and left comes back to it first.)
  void watch_to_the_end() {
    if (engine.in_background()) engine.set_paused(false);
    for (int n = 0; engine.services().ad_network().fullscreen() && n < 60 * 600; ++n) frames(1);
    frames(1);
  }
  std::size_t outbox_size(const char* name) { return engine.services().outbox(name)->size(); }
  bool logged(const std::string& text) const { return engine.log().memory().contains(text); }

  engine::AdNetworkSettings network;
  engine::ManualClock* wall_clock;
  engine::Engine engine;

 private:
  static engine::EngineSetup setup(std::unique_ptr<engine::Clock> clock) {
    engine::EngineSetup s;
    s.authoring_tools = true;
    s.clock = std::move(clock);
    return s;
  }
};
