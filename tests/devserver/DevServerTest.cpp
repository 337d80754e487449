// The development server: its routes, its faults per route, and a collector
// that keeps each record once, in order, across restarts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>

#include <nlohmann/json.hpp>

#include "../support/ScratchDirectory.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

using engine::read_bytes;
using engine::ScratchDirectory;
using engine::write_bytes;

// Starts a real server on the loopback address and checks it from outside, through its HTTP
// answers and the files its collector writes. The fixture holds the options, a scratch folder and
// one client; a test changes the options first and then calls start, which builds the server from
// them and points the client at its port. Requests therefore need a start before them, and the
// returned server must stay alive while they run. A restart is one server going out of scope and
// another starting on the same folder. The last test only parses command lines and needs no
// server.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writing to a socket whose peer has gone raises SIGPIPE, which by default ends the whole
    // process; once ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Port 0 lets the system pick a free port, so test processes running side by side do not
    // collide; start reads the real number back from the server.
    options.port = 0;
    options.config = data / "remote.json";
    options.collect = data / "collected";
    write_bytes(options.config, R"({"adson": true})");
  }
  // A failed start is reported but does not end the test, because EXPECT_TRUE carries on. Each
  // call replaces the client, so after a restart requests go to the new server's port.
  std::unique_ptr<DevServer> start() {
    auto server = std::make_unique<DevServer>(options);
    std::string error;
    EXPECT_TRUE(server->start(error)) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(5);
    return server;
  }
  httplib::Result post(const std::string& body, const std::string& outbox = "analytics") {
    return client->Post(("/collect/" + outbox).c_str(), body, "application/x-ndjson");
  }
  // Reads the collector's file from disk instead of asking the server. The outbox is the file's
  // base name: "attribution" gives attribution.jsonl in the collect folder.
  std::string collected(const std::string& outbox = "analytics") const {
    return read_bytes(options.collect / (outbox + ".jsonl"));
  }

  // Outlives the servers the tests start: those are locals of a test body, while this folder goes
  // with the fixture.
  ScratchDirectory data;
  DevServerOptions options;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerTest, ServesTheDocumentAsItIsNowAndAnswersTheCheck) {
  auto server = start();
  auto config = client->Get("/config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_EQ(config->body, R"({"adson": true})");
  write_bytes(options.config, R"({"adson": false})");  // a designer edits the file while it runs
  EXPECT_EQ(client->Get("/config")->body, R"({"adson": false})");
  // With the document gone the route must answer 404, not repeat the content it served last.
  std::filesystem::remove(options.config);
  EXPECT_EQ(client->Get("/config")->status, 404);
  auto check = client->Get("/check");
  ASSERT_TRUE(check);
  EXPECT_EQ(check->status, 200);
}

TEST_F(DevServerTest, CollectorKeepsEachRecordOnceInOrderAcrossRestarts) {
  {
    // The enclosing braces destroy this server before the next one starts, so knowing "a" as a
    // duplicate later has to survive the server object.
    auto server = start();
    auto first = post("{\"id\":\"a\",\"n\":1}\n{\"id\":\"b\",\"n\":2}\n");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(nlohmann::json::parse(first->body), nlohmann::json::parse(R"({"accepted":2,"duplicates":0})"));
    // A batch sent again after a lost answer, and repeats inside one batch, are dropped.
    auto again = post("{\"id\":\"b\",\"n\":2}\n{\"id\":\"c\",\"n\":3}\n{\"id\":\"c\",\"n\":3}\n");
    EXPECT_EQ(nlohmann::json::parse(again->body), nlohmann::json::parse(R"({"accepted":1,"duplicates":2})"));
  }
  auto server = start();
  // The last record has no closing newline and still counts: "a" is the duplicate, "d" the
  // accepted one, and the file ends in a newline all the same.
  auto after_restart = post("{\"id\":\"a\",\"n\":1}\n{\"id\":\"d\",\"n\":4}");
  EXPECT_EQ(nlohmann::json::parse(after_restart->body),
            nlohmann::json::parse(R"({"accepted":1,"duplicates":1})"));
  EXPECT_EQ(
      collected(),
      "{\"id\":\"a\",\"n\":1}\n{\"id\":\"b\",\"n\":2}\n{\"id\":\"c\",\"n\":3}\n{\"id\":\"d\",\"n\":4}\n");
  // Each outbox has ids of its own: the same id from another outbox is another record.
  EXPECT_EQ(nlohmann::json::parse(post("{\"id\":\"a\"}\n", "attribution")->body)["accepted"], 1);
  EXPECT_EQ(collected("attribution"), "{\"id\":\"a\"}\n");
  EXPECT_EQ(post("{\"id\":\"a\"}\n", "..")->status, 404);
}

TEST_F(DevServerTest, ABatchWithALineThatIsNotARecordIsRefusedWhole) {
  auto server = start();
  // The first two bodies open with a good record, so storing line by line would leave "a" behind.
  // The rest fail on a numeric id, a line that is an array, and a parameter whose value is a bare
  // number.
  for (const std::string bad :
       {"{\"id\":\"a\"}\nnot json\n", "{\"id\":\"a\"}\n{\"n\":1}\n", "{\"id\":7}\n", "[1]\n",
        "{\"id\":\"a\",\"parameters\":[{\"name\":\"value\",\"value\":1}]}\n"}) {
    SCOPED_TRACE(bad);
    auto answer = post(bad);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
  }
  // A refused batch must not even create the file.
  EXPECT_FALSE(std::filesystem::exists(options.collect / "analytics.jsonl"));
  EXPECT_EQ(post("{\"id\":\"a\"}\n")->status, 200);  // "a" was never kept, so it is new now
}

TEST_F(DevServerTest, FaultsApplyToEveryRouteOrOnlyToTheNamedOne) {
  options.fail_status = 503;
  options.only = "config";
  {
    auto server = start();
    EXPECT_EQ(client->Get("/config")->status, 503);
    EXPECT_EQ(client->Get("/check")->status, 200);
    EXPECT_EQ(post("{\"id\":\"a\"}\n")->status, 200);
  }
  options.fail_status = 0;
  options.only.clear();
  options.garbage = true;
  {
    auto server = start();
    auto config = client->Get("/config");
    EXPECT_EQ(config->status, 200);
    // With exceptions turned off, parse returns a discarded value for bad input instead of
    // throwing, which lets the test ask whether the body is broken JSON.
    EXPECT_TRUE(nlohmann::json::parse(config->body, nullptr, false).is_discarded());
    // The collector keeps what it took even though its answer comes out garbled.
    EXPECT_EQ(post("{\"id\":\"b\"}\n")->status, 200);
    EXPECT_THAT(collected(), ::testing::HasSubstr("\"b\""));
  }
  options.garbage = false;
  options.drop = true;
  options.only = "collect";
  {
    auto server = start();
    EXPECT_FALSE(post("{\"id\":\"c\"}\n")) << "a dropped connection gives no answer";
    // Unlike a garbled answer, a dropped request leaves no record: the file still holds "b" from
    // the block before, but no "c".
    EXPECT_THAT(collected(), ::testing::Not(::testing::HasSubstr("\"c\"")));
    EXPECT_EQ(client->Get("/check")->status, 200);
  }
}

// The browser build is served beside the routes, so that the page and its services share an origin;
// the game itself only compiles while it downloads when it comes as WebAssembly.
TEST_F(DevServerTest, ServesThePageBesideTheRoutes) {
  options.web = data / "dist";
  std::filesystem::create_directories(options.web);
  write_bytes(options.web / "index.html", "<!doctype html>");
  // The explicit length keeps the leading zero byte; built from the literal alone, the string
  // would stop there and be empty.
  write_bytes(options.web / "barbershop.wasm", std::string("\0asm", 4));
  auto server = start();
  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>");
  auto wasm = client->Get("/barbershop.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(client->Get("/config")->body, R"({"adson": true})");
  // The target does exist, since remote.json lies one folder above dist, so a 200 would mean the
  // path had climbed out.
  EXPECT_NE(client->Get("/../remote.json")->status, 200) << "nothing outside the folder";
  EXPECT_EQ(client->Get("/missing.js")->status, 404);
}

TEST_F(DevServerTest, ASecondServerOnTheSamePortDoesNotStart) {
  auto first = start();
  // The first server is already listening, so this number is known to be taken.
  options.port = first->port();
  DevServer second(options);
  std::string error;
  EXPECT_FALSE(second.start(error));
  EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(first->port()));
}

TEST(DevServerOptionsTest, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value and an empty one get different reasons: "--config" at the end of the line
  // "needs a value", while "--host" followed by an empty string "needs an address".
  const std::vector<Case> cases = {
      {{"--port", "70000"}, "--port needs a number from 0 to 65535"},
      {{"--fail", "200"}, "--fail needs an HTTP status from 400 to 599"},
      {{"--slow", "-1"}, "--slow needs seconds from 0 to 3600"},
      {{"--only", "everything"}, "--only needs config, check or collect"},
      {{"--config"}, "--config needs a value"},
      {{"--listen-on-all"}, "unknown option --listen-on-all"},
      {{"--host", ""}, "--host needs an address"},
      {{"--web"}, "--web needs a value"},
  };
  for (const Case& c : cases) {
    DevServerOptions options;
    std::string error;
    EXPECT_FALSE(options.parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
  DevServerOptions options;
  std::string error;
  ASSERT_TRUE(
      options.parse({"--port", "0", "--slow", "0.5", "--fail", "500", "--only", "collect", "--drop"}, error));
  EXPECT_EQ(options.port, 0);
  EXPECT_DOUBLE_EQ(options.slow_seconds, 0.5);
  EXPECT_EQ(options.fail_status, 500);
  EXPECT_EQ(options.only, "collect");
  EXPECT_TRUE(options.drop);
}

}  // namespace
}  // namespace devserver
