// The delayed analytics start with its internet check against the development
// server: what counts as online, the value CheckInternet gives back, the offline
// start, and raw events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include <optional>
#include <thread>

#include "../support/LocalDevServer.h"
#include "../support/LogLines.h"
#include "../support/ScratchDirectory.h"
#include "analytics/FirebaseHandler.h"
#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AppServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/Settings.h"

namespace {

// Drives FirebaseHandler in an engine whose frames the tests step by hand, so the four-second
// delay is counted in simulated time. A test puts its settings in place, adds the handler, steps
// frames, then reads NetworkService, the analytics client or the log. Check addresses lead to a
// server the test starts or to port 1, where nothing listens. SetUp turns collection off and
// reachability on, and a test that needs the reverse changes this before it adds the handler.
class FirebaseHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.settings().set("analytics_project_id", "corner-barber-games");
    engine.settings().set("analytics_app_id", "1:402187:android:5c1f0a93");
    engine.settings().set("analytics_collection_enabled", false);  // so that the start is seen
    // Shorter than the 0.5 seconds by which the "too slow" server delays its answer, so that case
    // ends in a timeout rather than a late 200.
    engine.settings().set("internet_check_timeout_seconds", 0.3);
    engine.app().override_reachability(true);
  }
  devserver::DevServerOptions server_options() {
    devserver::DevServerOptions options;
    options.collect = data.path() / "collected";
    return options;
  }
  FirebaseHandler& add() { return engine.create_object("Analytics").add_component<FirebaseHandler>(); }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest whole frame, since s * 60 can land just below an integer
    // and the cast would drop a frame: 3.9 gives 234 frames, 0.3 gives 18 and 0.1 gives 6.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.step(1.0 / 60);
  }

  engine::ScratchDirectory data;
  engine::Engine engine;
};

TEST_F(FirebaseHandlerTest, FourSecondsAfterTheFirstFrameCollectionStartsAndTheCheckRuns) {
  engine::LocalDevServer server(server_options());
  engine.settings().set("internet_check_url", server.url("/check"));
  FirebaseHandler& handler = add();
  // These 234 frames stop just short of the four-second mark; the 18 that follow bring the total
  // to 252, or 4.2 seconds, which leaves the check about 0.2 seconds to complete.
  seconds(3.9);
  EXPECT_FALSE(engine.analytics().collection_enabled());
  EXPECT_FALSE(handler.NetworkService);
  seconds(0.3);
  EXPECT_TRUE(engine.analytics().collection_enabled());
  EXPECT_TRUE(handler.NetworkService);
}

TEST_F(FirebaseHandlerTest, OnlineMeansACompletedAnswerWithStatus200) {
  struct Case {
    std::string name;
    std::function<void(devserver::DevServerOptions&)> server;  // empty: nothing listens
    bool online;
  };
  const std::vector<Case> cases = {
      {"200", [](auto&) {}, true},
      {"a 200 whose body is garbage", [](auto& o) { o.garbage = true; }, true},
      {"HTTP error 503", [](auto& o) { o.fail_status = 503; }, false},
      {"HTTP error 404", [](auto& o) { o.fail_status = 404; }, false},
      {"connection dropped", [](auto& o) { o.drop = true; }, false},
      {"too slow", [](auto& o) { o.slow_seconds = 0.5; }, false},
      {"refused", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<engine::LocalDevServer> server;
    std::string url = "http://127.0.0.1:1/check";
    if (c.server) {
      auto options = server_options();
      c.server(options);
      server.emplace(options);
      url = server->url("/check");
    }
    engine.settings().set("internet_check_url", url);
    FirebaseHandler& handler = add();
    // The field starts as the opposite of the expected value, so a check that wrote nothing would
    // fail the case instead of passing by luck.
    handler.NetworkService = !c.online;
    handler.CheckInternet();
    // Six frames a case make 42 over the seven cases, or 0.7 seconds, far from the delayed start
    // at four seconds, so the result comes from the explicit call.
    seconds(0.1);
    EXPECT_EQ(handler.NetworkService, c.online);
    engine.destroy(handler.object());
  }
}

// The check reads at most 64 KiB of a body; a longer one ends the read, and the status still counts.
TEST_F(FirebaseHandlerTest, AStatus200CountsWhateverTheSizeOfItsBody) {
  // This is 102400 bytes, well past the 65536 the check reads. The handlers hold it by reference,
  // so it is declared before the server and outlives it.
  const std::string large(100 * 1024, 'x');
  httplib::Server server;
  server.Get("/large",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(large, "text/html"); });
  // The body goes out without a length announced beforehand. The provider is called with growing
  // offsets and hands out 4096 bytes at a time, 25 pieces in all, then at offset 102400 calls
  // done() to end it.
  server.Get("/large-in-chunks", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/html", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= large.size()) {
        sink.done();
        return true;
      }
      return sink.write(large.data() + offset, std::min<std::size_t>(4096, large.size() - offset));
    });
  });
  server.Get("/large-404", [&](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(large, "text/html");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listening([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  const struct {
    const char* path;
    bool online;
  } cases[] = {{"/large", true}, {"/large-in-chunks", true}, {"/large-404", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine.settings().set("internet_check_url", "http://127.0.0.1:" + std::to_string(port) + c.path);
    FirebaseHandler& handler = add();
    handler.NetworkService = !c.online;
    handler.CheckInternet();
    seconds(0.2);
    EXPECT_EQ(handler.NetworkService, c.online);
    engine.destroy(handler.object());
  }
  // stop() makes listen_after_bind return, without which join() would wait forever. The loop uses
  // EXPECT rather than ASSERT, so a failed case still gets here; leaving with the thread unjoined
  // would terminate the program.
  server.stop();
  listening.join();
}

TEST_F(FirebaseHandlerTest, CheckInternetGivesTheResultOfThePreviousCheck) {
  engine::LocalDevServer server(server_options());
  engine.settings().set("internet_check_url", server.url("/check"));
  FirebaseHandler& handler = add();
  EXPECT_FALSE(handler.CheckInternet()) << "false before any check has completed";
  EXPECT_FALSE(handler.CheckInternet()) << "the first check has not completed yet";
  seconds(0.1);
  EXPECT_TRUE(handler.CheckInternet());
  // The returned value trails behind the checks: after the address changes, the next call still
  // gives true, and the one after it, 0.1 seconds later, gives false.
  engine.settings().set("internet_check_url", "http://127.0.0.1:1/check");
  seconds(0.1);
  EXPECT_TRUE(handler.CheckInternet()) << "the check that just failed is not the one reported";
  seconds(0.1);
  EXPECT_FALSE(handler.CheckInternet());
}

TEST_F(FirebaseHandlerTest, OfflineTheDependencyCheckIsSkippedAndTheInternetCheckStillRuns) {
  engine.app().override_reachability(false);
  engine.settings().set("internet_check_url", "http://127.0.0.1:1/check");
  FirebaseHandler& handler = add();
  handler.NetworkService = true;
  seconds(4.5);
  EXPECT_FALSE(engine.analytics().collection_enabled());
  EXPECT_FALSE(handler.NetworkService);
}

TEST_F(FirebaseHandlerTest, WithTheDeviceOffTheCheckFindsNoConnectionThoughTheServerAnswers) {
  engine::LocalDevServer server(server_options());
  engine.settings().set("internet_check_url", server.url("/check"));
  engine.app().override_reachability(false);
  FirebaseHandler& handler = add();
  handler.NetworkService = true;
  handler.CheckInternet();
  seconds(0.1);
  EXPECT_FALSE(handler.NetworkService);
  engine.app().override_reachability(true);
  handler.CheckInternet();
  seconds(0.1);
  EXPECT_TRUE(handler.NetworkService);
}

TEST_F(FirebaseHandlerTest, AnUnavailableServiceIsAnErrorLineAndCollectionStaysOff) {
  engine.settings().set("analytics_app_id", "has spaces");
  engine.settings().set("internet_check_url", "http://127.0.0.1:1/check");
  add();
  seconds(4.5);
  EXPECT_FALSE(engine.analytics().collection_enabled());
  // ElementsAre demands that this be the sole error line, so the refused internet check must not
  // log an error of its own.
  EXPECT_THAT(engine::log_lines(engine.log(), engine::LogLevel::Error),
              ::testing::ElementsAre("Could not resolve all Firebase dependencies: UnavailableInvalid"));
}

TEST_F(FirebaseHandlerTest, RawEventsAreSentUnchangedWithoutAnyCheck) {
  // No frame is stepped in this test, so the delayed start cannot turn collection on; it has to be
  // on beforehand.
  engine.settings().set("analytics_collection_enabled", true);
  FirebaseHandler& handler = add();
  const std::string long_name(60, 'x');
  handler.LogEvent("level start");
  handler.LogEvent(long_name);
  std::vector<std::string> names;
  for (const engine::OutboxRecord& r : engine.services().outbox("analytics")->records())
    names.push_back(r.fields["event"]);
  EXPECT_THAT(names, ::testing::ElementsAre("level start", long_name));
  EXPECT_THAT(engine::log_lines(engine.log()),
              ::testing::IsSupersetOf(std::vector<std::string>{"fb_level start", "fb_" + long_name}));
}

}  // namespace
