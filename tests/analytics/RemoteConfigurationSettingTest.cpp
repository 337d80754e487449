// The remote configuration in the whole app, against the development server:
// the origin of the values, the ad-free flag from "adson", the ad controller
// started after every completion, and cached values from an earlier run when
// the server fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "../support/AppFixture.h"
#include "../support/LocalDevServer.h"
#include "analytics/RemoteConfigurationSetting.h"
#include "platform/engine/Engine.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace app {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Launches the whole app against a configuration server that a test starts, breaks or takes down,
// and reads the outcome from the RemoveAds preference, isAd and the log. A run begins with
// start(), which passes the settings, and goes on with a script that launches the app and waits
// for a given state. Several tests launch more than once, and what one run stores carries over to
// the next, so the tests of cached and stored values depend on the order of their launches.
class RemoteConfigurationSettingTest : public AppFixture {
 protected:
  /// A development server that serves `document`.
  engine::LocalDevServer& serve(const std::string& document,
                                std::function<void(devserver::DevServerOptions&)> fault = {}) {
    engine::write_bytes(data / "served.json", document);
    devserver::DevServerOptions options;
    options.config = data / "served.json";
    options.collect = data / "collected";
    if (fault) fault(options);
    server.reset();
    server.emplace(options);
    return *server;
  }
  /// One run of the app, from launch until its fetch has completed.
  void launch_with(const std::string& url) {
    start({{"remote_config_url", url}, {"remote_config_timeout_seconds", "0.3"}});
    // The ad controller starts after a fetch completes, whether it succeeded or not, so its
    // success flag marks the fetch as over even when no server answers.
    run("launch\nuntil field MediationHandler.InitSucceded == true 5");
  }
  int remove_ads() { return engine().prefs().get_int(PrefKeys::RemoveAds); }

  std::optional<engine::LocalDevServer> server;
};

TEST_F(RemoteConfigurationSettingTest, FirstLaunchWithoutNetworkUsesTheDefaultsAndStartsTheAdsAllTheSame) {
  launch_with("http://127.0.0.1:1/config");
  EXPECT_EQ(remove_ads(), 1);
  EXPECT_FALSE(RemoteConfigurationSetting::instance()->isAd);
  const auto log = lines();
  EXPECT_THAT(log, Contains("Remote configuration services initialized successfully."));
  EXPECT_THAT(log, Contains("Using default configuration values."));
  EXPECT_THAT(log, Contains("InitCalled"));
  EXPECT_THAT(log, Contains("Initial Solar Engine"));
  EXPECT_THAT(log, Contains("Fetched value for 'someKey': defaultValue"));
}

TEST_F(RemoteConfigurationSettingTest, TheAdsonSwitchSetsTheAdFreeFlag) {
  struct Case {
    std::string document;
    int remove_ads;
  };
  // RemoveAds is the reverse of "adson": true gives 0 and false gives 1. A document without the
  // key also gives 1, so ads stay off unless the document switches them on.
  const std::vector<Case> cases = {
      {R"({"adson": true, "someKey": "from the server"})", 0},
      {R"({"adson": false})", 1},
      {R"({"someKey": "no switch"})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    launch_with(serve(c.document).url("/config"));
    EXPECT_EQ(remove_ads(), c.remove_ads);
    EXPECT_EQ(RemoteConfigurationSetting::instance()->isAd, c.remove_ads == 0);
    EXPECT_THAT(lines(), Contains("Using remote configuration values."));
    EXPECT_THAT(lines(), Contains("InitCalled"));
  }
  EXPECT_THAT(lines(), Contains("Fetched value for 'someKey': no switch"));
}

TEST_F(RemoteConfigurationSettingTest, AServedTextCannotForgeALogLineNorReachTheTerminalRaw) {
  // The raw string keeps its backslashes, so it is the JSON parser that turns them into a real
  // newline, escape, zero byte and carriage return; the log must write these out again as visible
  // text such as \x1b.
  launch_with(serve(R"({"someKey": "x\n[       1     0.0000] error: forged\u001b[31m red\u0000end\r"})")
                  .url("/config"));
  EXPECT_THAT(
      lines(),
      Contains(
          "Fetched value for 'someKey': x\\n[       1     0.0000] error: forged\\x1b[31m red\\x00end\\r"));
  EXPECT_THAT(lines(), Not(Contains(::testing::StartsWith("[       1     0.0000] error: forged"))));
  const std::string file = engine::read_bytes(data / "log.txt");
  EXPECT_NE(file.find("Fetched value for 'someKey': x\\n["), std::string::npos);
  EXPECT_EQ(file.find("\n[       1     0.0000] error: forged"), std::string::npos) << file;
  EXPECT_EQ(file.find('\x1b'), std::string::npos);
  EXPECT_EQ(file.find('\0'), std::string::npos);
  EXPECT_EQ(file.find('\r'), std::string::npos);
}

TEST_F(RemoteConfigurationSettingTest, AnEarlierRunsValuesServeWhenTheServerFails) {
  launch_with(serve(R"({"adson": true})").url("/config"));
  ASSERT_EQ(remove_ads(), 0);
  struct Case {
    std::string name;
    std::function<void(devserver::DevServerOptions&)> fault;  // empty: the server is down
  };
  const std::vector<Case> cases = {
      {"down", nullptr},
      {"slow past the timeout", [](auto& o) { o.slow_seconds = 0.6; }},
      {"500", [](auto& o) { o.fail_status = 500; }},
      {"garbage", [](auto& o) { o.garbage = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string url = "http://127.0.0.1:1/config";
    if (c.fault) {
      // The faulty servers hold "adson" false, which would give 1 if it were taken, so the 0
      // expected below has to come from the cached true. In the slow case the 0.6-second delay is
      // twice the timeout that launch_with sets.
      url = serve(R"({"adson": false})", c.fault).url("/config");
    } else {
      server.reset();
    }
    run("set pref RemoveAds 1");  // so that the cached "adson" is seen to be what writes it
    launch_with(url);
    EXPECT_THAT(lines(), Contains("Using cached configuration values."));
    EXPECT_EQ(remove_ads(), 0);
  }
}

TEST_F(RemoteConfigurationSettingTest, UntilTheFetchCompletesTheFlagHoldsWhatThePreviousRunStored) {
  launch_with(serve(R"({"adson": true})").url("/config"));
  ASSERT_EQ(remove_ads(), 0);
  serve(R"({"adson": false})");
  // launch_with would wait until the fetch is over and miss the moment under test. Here the script
  // checks after two frames that the flag is still the 0 of the first run, then waits for the
  // fetched false to make it 1.
  start({{"remote_config_url", server->url("/config")}});
  run("launch\nframes 2\nexpect pref RemoveAds == 0\nuntil pref RemoveAds == 1 1");
}

TEST_F(RemoteConfigurationSettingTest, AServiceStartThatFailsIsLoggedAndTheFetchStillRuns) {
  start({{"remote_config_url", ""}});
  // Waiting for the ad controller shows that a failed service start does not end the sequence: the
  // fetch still completes, with the defaults, which give RemoveAds 1.
  run("launch\nuntil field MediationHandler.InitSucceded == true 5");
  EXPECT_THAT(lines(), Contains("Remote configuration services failed to initialize: no remote-configuration "
                                "address: remote_config_url is not set"));
  EXPECT_THAT(lines(), Contains("Using default configuration values."));
  EXPECT_EQ(remove_ads(), 1);
}

TEST_F(RemoteConfigurationSettingTest, TheFetchRunsOncePerStartAcrossSceneChanges) {
  launch_with(serve(R"({"adson": true})").url("/config"));
  run("set pref ConsentAd 1");
  launch_with(server->url("/config"));
  run("until scene ShaveMainMenu 12\npress control:ShaveMenuManager.Play\nuntil scene ShaveGamePlay 5");
  const std::vector<std::string> log = lines();
  // The first launch used remote values too, so a count of one relies on lines() covering the
  // current run alone; a second fetch after a scene change would make it two.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Using remote configuration values."), 1);
  EXPECT_EQ(RemoteConfigurationSetting::instance()->object().name(), "AdController");
}

}  // namespace
}  // namespace app
