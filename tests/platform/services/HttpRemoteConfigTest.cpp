// The remote-configuration client against the development server: fresh, cached
// and default values, every way a fetch can fail, one completion per fetch on
// the main thread, and frames that go on while the server is slow; against a
// server that validates as web servers do: conditional fetches and 304.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "../../support/LocalDevServer.h"
#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/services/AppServices.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/RemoteConfigDocument.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The expected type of each key. The values are checked against it, so text for "adson" makes the
// whole document refused; a key not listed here is accepted if its value is plain.
const RemoteConfigKeys kKeys = {{"adson", RemoteValueType::Bool}, {"someKey", RemoteValueType::String}};

// The scratch directory lasts for the whole test while engines come and go, so the cached copy and
// its validators carry over from one start_engine() to the next as they would between two runs of
// the game.
class HttpRemoteConfigTest : public ::testing::Test {
 public:
  /// A fresh engine on the scratch data directory (a new run of the game), fetching from `url`.
  Engine& start_engine(const std::string& url, bool deterministic = true) {
    // The old engine goes first, so two engines never use the data directory at once. This also
    // ends the life of the reference returned by the previous call.
    engine_.reset();
    EngineSetup setup;
    setup.data_dir = data.path();
    setup.deterministic = deterministic;
    engine_ = std::make_unique<Engine>(std::move(setup));
    // The settings are written after the engine is built and before anything is fetched, so the
    // client has to read them when it is used. The timeout of 0.3 s keeps the slow case short.
    engine_->settings().set("remote_config_url", url);
    engine_->settings().set("remote_config_timeout_seconds", 0.3);
    return *engine_;
  }

  /// Runs one fetch to its end; the origins of every completion it gave.
  std::vector<int> fetch_once(Engine& engine) {
    // Filled by the completions during the frames below. A result with a single element therefore
    // shows that the fetch completed exactly once, and its value tells where the values came from.
    std::vector<int> origins;
    engine.remote_config().initialize_services(kKeys, [](const std::string&) {});
    engine.remote_config().on_fetch_completed(
        [&origins](const RemoteConfigFetchResponse& response) { origins.push_back(response.origin); });
    engine.remote_config().fetch({}, {});
    // More frames than one fetch needs, so that a second, unwanted completion would show up in the
    // result too.
    for (int frame = 0; frame < 5; ++frame) engine.step(1.0 / 60);
    return origins;
  }

  /// A server that answers with this document.
  devserver::DevServerOptions serving(const std::string& document) {
    // The text is written as it is, valid JSON or not, because several tests serve documents that
    // must be refused.
    const auto file = data.path() / "served.json";
    write_bytes(file, document);
    devserver::DevServerOptions options;
    options.config = file;
    options.collect = data.path() / "collected";
    return options;
  }

  std::filesystem::path cache() const { return data.path() / HttpRemoteConfig::kCacheFile; }

  // Declared before engine_ and so destroyed after it: the engine still has its directory while it
  // shuts down.
  ScratchDirectory data;
  std::unique_ptr<Engine> engine_;
};

TEST_F(HttpRemoteConfigTest, FreshValuesAreReadAndKeptForLaterRuns) {
  // "extra" is not among kKeys. It must neither spoil the document nor be lost from the cached
  // copy.
  LocalDevServer server(serving(R"({"adson": true, "someKey": "from the server", "extra": 3})"));
  Engine& engine = start_engine(server.url("/config"));
  EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
  EXPECT_TRUE(engine.remote_config().get_bool("adson", false));
  EXPECT_EQ(engine.remote_config().get_string("someKey", "defaultValue"), "from the server");
  // Reads of a key that is absent, or of another type, answer the caller's default.
  EXPECT_EQ(engine.remote_config().get_string("missing", "fallback"), "fallback");
  // "extra" holds the number 3, so asking for a bool gives back the default. That default is true,
  // which an answer of plain false could not be mistaken for.
  EXPECT_TRUE(engine.remote_config().get_bool("extra", true));
  // Compared as parsed JSON, so key order and spacing in the file do not matter.
  EXPECT_EQ(nlohmann::json::parse(read_bytes(cache())),
            nlohmann::json::parse(R"({"adson": true, "someKey": "from the server", "extra": 3})"));
  EXPECT_FALSE(std::filesystem::exists(cache().string() + ".tmp"));
}

// Nine failures, each tried with and without a cached copy, make eighteen runs. Each one must
// complete once, report cached or default values as its origin, log the reason and leave the
// cached file alone.
TEST_F(HttpRemoteConfigTest, EveryFailureFallsBackToTheCachedValuesElseTheDefaults) {
  struct Case {
    std::string name;
    // Takes the fixture because serving() needs its scratch directory, and is called inside the
    // loop, so each run writes its own document just before its server starts.
    std::function<devserver::DevServerOptions(HttpRemoteConfigTest&)> server;  // empty: no server at all
    std::string reason;                                                        // in the warning
  };
  const std::string good = R"({"adson": true})";
  const std::vector<Case> cases = {
      {"server down", nullptr, "127.0.0.1 port 1"},
      {"slow past the timeout",
       [&](HttpRemoteConfigTest& t) {
         auto o = t.serving(good);
         // Twice the 0.3 s timeout set by start_engine(), so the client gives up well before the
         // answer comes.
         o.slow_seconds = 0.6;
         return o;
       },
       "no answer within 0.3 s"},
      {"answers 500",
       [&](HttpRemoteConfigTest& t) {
         auto o = t.serving(good);
         o.fail_status = 500;
         return o;
       },
       "HTTP status 500"},
      {"garbage",
       [&](HttpRemoteConfigTest& t) {
         auto o = t.serving(good);
         o.garbage = true;
         return o;
       },
       "not a JSON object"},
      {"drops the connection",
       [&](HttpRemoteConfigTest& t) {
         auto o = t.serving(good);
         o.drop = true;
         return o;
       },
       "transfer closed"},
      {"a list, not an object", [](HttpRemoteConfigTest& t) { return t.serving("[true]"); },
       "not a JSON object"},
      {"over 64 KiB",
       [](HttpRemoteConfigTest& t) {
         // The padding alone is 65536 bytes, exactly the limit; the JSON around it takes the
         // document past.
         return t.serving(R"({"adson": true, "pad": ")" + std::string(64 * 1024, 'x') + "\"}");
       },
       "answer larger than 65536 bytes"},
      {"a value of the wrong type", [](HttpRemoteConfigTest& t) { return t.serving(R"({"adson": "yes"})"); },
       "'adson' is text, not a bool"},
      {"a value that is not plain",
       [](HttpRemoteConfigTest& t) { return t.serving(R"({"adson": true, "more": {"a": 1}})"); },
       "'more' is an object, not a plain value"},
  };
  for (const Case& c : cases) {
    for (const bool cached : {true, false}) {
      SCOPED_TRACE(c.name + (cached ? ", with a cached copy" : ", first launch"));
      // The directory is shared by all the runs, so the copy left by the one before has to go, or
      // a first launch would find cached values.
      std::filesystem::remove(cache());
      if (cached) write_bytes(cache(), R"({"adson": true, "someKey": "cached"})");
      // Lives to the end of this pass, past the fetch and its checks. It stays empty for the case
      // without a server, where the address of port 1 is used instead.
      std::optional<LocalDevServer> server;
      std::string url = "http://127.0.0.1:1/config";  // nothing listens on port 1
      if (c.server) {
        server.emplace(c.server(*this));
        url = server->url("/config");
      }
      Engine& engine = start_engine(url);
      EXPECT_THAT(fetch_once(engine),
                  ::testing::ElementsAre(cached ? kRemoteConfigCached : kRemoteConfigDefault));
      // The cached copy says true and the default passed here is false, so the expected value is
      // the same as the cached flag itself.
      EXPECT_EQ(engine.remote_config().get_bool("adson", false), cached);
      EXPECT_EQ(engine.remote_config().get_string("someKey", "defaultValue"),
                cached ? "cached" : "defaultValue");
      // The log belongs to the engine started in this pass, so a warning from an earlier case
      // cannot satisfy the check.
      EXPECT_THAT(log_lines(engine.log(), LogLevel::Warning), ::testing::Contains(HasSubstr(c.reason)));
      // The cached copy is never replaced by what was refused.
      if (cached) {
        // Compared byte for byte, not as JSON: even writing the same values again in another
        // layout would count as a change.
        EXPECT_EQ(read_bytes(cache()), R"({"adson": true, "someKey": "cached"})");
      }
    }
  }
}

// The first engine cannot fetch, so it turns to the truncated copy, warns about it and uses the
// defaults. The second, on the same directory, fetches a good document and must overwrite the
// damaged file.
TEST_F(HttpRemoteConfigTest, ADamagedCacheCountsAsNoneAndTheNextGoodFetchReplacesIt) {
  write_bytes(cache(), R"({"adson": tr)");
  {
    Engine& engine = start_engine("http://127.0.0.1:1/config");
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigDefault));
    EXPECT_THAT(log_lines(engine.log(), LogLevel::Warning),
                ::testing::Contains(HasSubstr("the cached values are damaged (not a JSON object)")));
  }
  LocalDevServer server(serving(R"({"adson": false})"));
  Engine& engine = start_engine(server.url("/config"));
  EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
  // The served text has a space after the colon and the file has none: the cache holds the values
  // written out anew, not the bytes that were received.
  EXPECT_EQ(read_bytes(cache()), R"({"adson":false})");
}

/// A server that answers as a static web server does: the document with its ETag and Last-Modified,
/// and 304 to a request whose If-None-Match names the current ETag. It keeps each request's headers.
class ValidatingServer {
 public:
  ValidatingServer() {
    server_.Get("/config", [this](const httplib::Request& request, httplib::Response& response) {
      // The handler runs on a server thread while the test calls serve() and last(), so the
      // document, its tag and the kept headers are used under the lock.
      std::lock_guard lock(mutex_);
      requests_.push_back(request.headers);
      response.set_header("ETag", etag_);
      response.set_header("Last-Modified", "Sat, 02 Jan 2027 10:00:00 GMT");
      // The tags are compared as plain text, quotes included. If-Modified-Since is kept for the
      // test to look at but does not affect the answer.
      if (request.get_header_value("If-None-Match") == etag_) {
        response.status = 304;
        return;
      }
      response.set_content(document_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Calling stop() before the accept loop runs would have no effect and the join would hang, so
    // the constructor waits for it, for about 5 s at least before giving up.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ValidatingServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  // Document and tag change under one lock, so no request can get the new text with the old tag.
  void serve(std::string document, std::string etag) {
    std::lock_guard lock(mutex_);
    document_ = std::move(document);
    etag_ = std::move(etag);
  }
  /// A header of the last request, empty when it had none.
  std::string last(const std::string& name) {
    std::lock_guard lock(mutex_);
    // A text of its own for "nothing arrived", so that a check for an absent header cannot pass
    // just because no request was made.
    if (requests_.empty()) return "<no request>";
    const auto it = requests_.back().find(name);
    return it == requests_.back().end() ? std::string() : it->second;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // The first document and its tag, served until serve() replaces both.
  std::string document_ = R"({"adson": true, "someKey": "first"})";
  std::string etag_ = "\"v1\"";
  std::vector<httplib::Headers> requests_;
};

// One data directory goes through several starts: a first fetch, an unchanged document, a new one,
// a copy that is gone or damaged, and unusable validators. Each step builds on the files the one
// before left behind.
TEST_F(HttpRemoteConfigTest, TheKeptCopyIsAskedAboutAndA304KeepsItAsFreshValues) {
  ValidatingServer server;
  const std::filesystem::path validators = data.path() / HttpRemoteConfig::kValidatorsFile;
  {
    Engine& engine = start_engine(server.url());
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
    // With no kept copy there is nothing to ask about, so the first request carries neither
    // condition.
    EXPECT_EQ(server.last("If-None-Match"), "");
    EXPECT_EQ(server.last("If-Modified-Since"), "");
    EXPECT_EQ(server.last("User-Agent"),
              "barbershop/" + std::string(RecordEnvelope::app_version()) + " (headless)");
    EXPECT_THAT(server.last("Accept-Encoding"), HasSubstr("gzip"));
  }
  EXPECT_EQ(nlohmann::json::parse(read_bytes(validators)),
            nlohmann::json::parse(R"({"etag": "\"v1\"", "last_modified": "Sat, 02 Jan 2027 10:00:00 GMT"})"));

  // The next start: unchanged, so the server answers 304 and the kept copy counts as fetched.
  {
    Engine& engine = start_engine(server.url());
    // The 304 has no body, and the values come from the kept file, yet the origin is remote and
    // not cached: the server has just confirmed them.
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
    EXPECT_EQ(server.last("If-None-Match"), "\"v1\"");
    EXPECT_EQ(server.last("If-Modified-Since"), "Sat, 02 Jan 2027 10:00:00 GMT");
    EXPECT_EQ(engine.remote_config().get_string("someKey", "defaultValue"), "first");
    EXPECT_TRUE(engine.log().memory().contains("remote configuration: the kept copy is current (2 values)"));
    EXPECT_THAT(log_lines(engine.log(), LogLevel::Warning), ::testing::IsEmpty());
  }

  // A new document replaces the copy and its validators.
  server.serve(R"({"adson": false, "someKey": "second"})", "\"v2\"");
  {
    Engine& engine = start_engine(server.url());
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
    // The request still names the first tag, the one stored with the kept copy. The server now
    // holds "v2", so it sends the whole document instead of a 304.
    EXPECT_EQ(server.last("If-None-Match"), "\"v1\"");
    EXPECT_EQ(engine.remote_config().get_string("someKey", "defaultValue"), "second");
  }
  EXPECT_EQ(nlohmann::json::parse(read_bytes(cache())),
            nlohmann::json::parse(R"({"adson": false, "someKey": "second"})"));
  EXPECT_EQ(nlohmann::json::parse(read_bytes(validators))["etag"], "\"v2\"");

  // Validators beside a copy that is gone or damaged are never sent: the whole document is asked for.
  for (const char* copy : {"", R"({"adson": tr)"}) {
    SCOPED_TRACE(copy);
    if (*copy)
      write_bytes(cache(), copy);
    else
      std::filesystem::remove(cache());
    Engine& engine = start_engine(server.url());
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
    // The stored tag is "v2", which is also the server's current one. Had it been sent, the answer
    // would be a 304 without a body, and there would be no usable copy to take the values from.
    EXPECT_EQ(server.last("If-None-Match"), "");
    EXPECT_EQ(engine.remote_config().get_string("someKey", "defaultValue"), "second");
    EXPECT_EQ(nlohmann::json::parse(read_bytes(cache()))["someKey"], "second");
  }

  // Validators that could not be sent as a header are dropped.
  write_bytes(validators, R"({"etag": "\"v2\"\r\nX-Injected: 1", "last_modified": 7})");
  // Once parsed, the stored tag contains a line break, which would end its header and begin
  // another named X-Injected; the stored date is a number and not text. Neither may reach the
  // request, and the fetch must still succeed.
  Engine& engine = start_engine(server.url());
  EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigRemote));
  EXPECT_EQ(server.last("If-None-Match"), "");
  EXPECT_EQ(server.last("X-Injected"), "");
}

TEST_F(HttpRemoteConfigTest, EachFetchCompletesOnceOnTheMainThreadNeverInsideTheCall) {
  LocalDevServer server(serving(R"({"adson": true})"));
  Engine& engine = start_engine(server.url("/config"));
  std::vector<std::thread::id> completions;
  // Stays empty until the callback runs, which sets "not called yet" apart from "called with an
  // empty failure".
  std::optional<std::string> initialised;
  engine.remote_config().initialize_services(kKeys,
                                             [&](const std::string& failure) { initialised = failure; });
  EXPECT_FALSE(initialised.has_value()) << "completed inside the call";
  engine.remote_config().on_fetch_completed(
      [&](const RemoteConfigFetchResponse&) { completions.push_back(std::this_thread::get_id()); });
  engine.remote_config().fetch({}, {});
  // The second fetch is issued while the first has not completed yet, and it must get a completion
  // of its own: two are expected below, not one for both.
  engine.remote_config().fetch({}, {});
  EXPECT_TRUE(completions.empty()) << "completed inside the call";
  for (int frame = 0; frame < 10; ++frame) engine.step(1.0 / 60);
  // Passes only if the callback ran and reported no failure: an optional without a value does not
  // equal an empty string.
  EXPECT_EQ(initialised, "");
  ASSERT_EQ(completions.size(), 2u);
  for (const auto& id : completions) EXPECT_EQ(id, std::this_thread::get_id());
}

// With deterministic off, step() must not wait for the exchange, so the answer arrives some frames
// later.
TEST_F(HttpRemoteConfigTest, FramesGoOnWhileTheServerIsSlow) {
  auto options = serving(R"({"adson": true})");
  options.slow_seconds = 1.0;
  LocalDevServer server(options);
  Engine& engine = start_engine(server.url("/config"), /*deterministic=*/false);
  // Has to follow start_engine(), which sets 0.3 s; under that limit the 1 s answer would count as
  // a failure.
  engine.settings().set("remote_config_timeout_seconds", 5);
  std::vector<int> origins;
  engine.remote_config().on_fetch_completed(
      [&](const RemoteConfigFetchResponse& r) { origins.push_back(r.origin); });
  engine.remote_config().fetch({}, {});
  // Thirty steps stand for half a second of game time but run without pauses, so they should be
  // over long before the server answers after 1 s.
  for (int frame = 0; frame < 30; ++frame) engine.step(1.0 / 60);
  EXPECT_EQ(engine.time().frame(), 30u);
  EXPECT_TRUE(origins.empty()) << "thirty frames passed only after the answer came";
  EXPECT_EQ(engine.app().http().in_flight(), 1u);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Completions are delivered by frames, so the loop has to keep stepping while it waits. The 20 s
  // limit turns a lost answer into a failed check instead of a hang.
  while (origins.empty() && std::chrono::steady_clock::now() < give_up) {
    engine.step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_THAT(origins, ::testing::ElementsAre(kRemoteConfigRemote));
}

TEST_F(HttpRemoteConfigTest, AnUnusableAddressFailsTheServiceStartAndTheFetchFallsBack) {
  for (const std::string url : {"", "ftp://127.0.0.1/config"}) {
    SCOPED_TRACE(url);
    Engine& engine = start_engine(url);
    std::optional<std::string> failure;
    // fetch_once() starts the services again with a callback of its own, so this one must get its
    // failure from the first start, during the frames run there.
    engine.remote_config().initialize_services(kKeys, [&](const std::string& f) { failure = f; });
    EXPECT_THAT(fetch_once(engine), ::testing::ElementsAre(kRemoteConfigDefault));
    ASSERT_TRUE(failure.has_value());
    // The message has to name the setting, so that whoever reads it knows what to correct.
    EXPECT_THAT(*failure, HasSubstr("remote_config_url"));
  }
}

TEST(RemoteConfigAddressTest, AttributesGoInTheQueryEncoded) {
  EXPECT_EQ(HttpRemoteConfig::fetch_address("http://h/config", {}, {}), "http://h/config");
  // The address already has a query, so the attributes are joined with & and not with a second
  // question mark. The first map gets the prefix "user." and the second "app."; in "1 & 2" the
  // spaces become %20 and the ampersand %26, since a bare one would start a new parameter.
  EXPECT_EQ(HttpRemoteConfig::fetch_address("http://h/config?v=1", {{"country", "de"}}, {{"build", "1 & 2"}}),
            "http://h/config?v=1&user.country=de&app.build=1%20%26%202");
}

}  // namespace
}  // namespace engine
