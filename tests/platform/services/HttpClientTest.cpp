// HTTP GET against a server on loopback: answers, errors, delivery on the
// main thread, waiting, and shutting down with work in flight.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/services/AppServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

/// A server on 127.0.0.1 at a free port; /slow answers only once released.
class TestServer {
 public:
  // Routes are registered before the port is bound and the accept thread starts, so the routing
  // table does not change while requests are served. Handlers then run on httplib's own threads,
  // which is why /slow touches its counters under mutex_.
  TestServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello body", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // The size comes from the path: /bytes/1000 answers 1000 'x' characters. set_content knows the
    // whole body, so the length is announced in a header and a client can learn it before reading.
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // The same idea without an announced length: the body goes out in chunks, so a client learns
    // that it is too long by counting what arrives.
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[1]);
      // httplib calls the provider after the handler has returned, hence the capture of total by
      // value, and passes the offset reached so far. For 1001 bytes that gives ten pieces of 100,
      // one of 1 at offset 1000, and done() at 1001.
      res.set_chunked_content_provider(
          "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
              sink.done();
              return true;
            }
            const std::string piece(std::min<std::size_t>(100, total - offset), 'y');
            return sink.write(piece.data(), piece.size());
          });
    });
    // The entry is counted and announced before the wait, so a test can tell that a request is
    // being held here. wait_for gives up the mutex meanwhile, which lets release() and the
    // counters' readers in. The 30 s limit ends the wait even if nothing releases it.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++slow_entered_;
      changed_.notify_all();
      changed_.wait_for(lock, 30s, [this] { return released_; });
      ++slow_finished_;
      res.set_content("late", "text/plain");
    });
    // Binding before the thread starts means the port is known by the time url() is used, and a
    // port picked by the system avoids clashes with other tests.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so wait for it.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }
  // The order matters: a handler still held in /slow would keep the listening thread from ending,
  // so it is released first; stop() then ends the accept loop and join() can return.
  ~TestServer() {
    release();
    server_.stop();
    thread_.join();
  }

  // The host can be given so that the same server is reached by another name, such as localhost.
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "http://" + host + ":" + std::to_string(port_) + path;
  }
  /// True once `count` requests have reached /slow.
  bool wait_slow_entered(int count) {
    // Returns false after 30 s instead of hanging the test. The comparison is >= because more
    // requests than asked for may have arrived by the time this thread wakes.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [&] { return slow_entered_ >= count; });
  }
  int slow_finished() {
    std::lock_guard lock(mutex_);
    return slow_finished_;
  }
  // Releasing is one-way: a later request to /slow finds released_ set and answers without
  // waiting.
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards slow_entered_, slow_finished_ and released_, which the handler threads and the test
  // thread share; changed_ signals a new entry as well as the release.
  std::mutex mutex_;
  std::condition_variable changed_;
  int slow_entered_ = 0;
  int slow_finished_ = 0;
  bool released_ = false;
};

/// A loopback port bound but not listening: connecting to it is refused at once.
class RefusingPort {
 public:
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // sin_port stays zero, so the system picks a free port. getsockname then writes the chosen one
    // back into the same structure, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  // Kept open for the object's whole life: closing it would free the port, and another process
  // could start listening there.
  int socket_;
  int port_ = 0;
};

/// Sets environment variables (nullopt removes one) and puts the old values back.
class EnvironmentOverride {
 public:
  using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;
  explicit EnvironmentOverride(const Values& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      // The text is copied because a later setenv may invalidate the pointer from getenv. A
      // variable that was not set is saved as nullopt, so restoring removes it instead of leaving
      // it set but empty.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      set(name, value);
    }
  }
  ~EnvironmentOverride() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  Values saved_;
};

// Each test gets its own server and queue, and so a fresh port and zeroed counters. Both outlive a
// client created in the test body, which its destructor and the completions waiting in the queue
// depend on.
class HttpClientTest : public ::testing::Test {
 protected:
  // The server may write to a connection the client has already dropped.
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }

  /// Issues a GET whose result lands in the returned slot once the queue is drained.
  std::shared_ptr<std::optional<HttpResponse>> fetch(HttpClient& client, const std::string& url) {
    // The completion shares ownership of the slot, so it stays valid however late it runs. An
    // empty optional means that no completion has run, which is different from a response that
    // reports an error.
    auto slot = std::make_shared<std::optional<HttpResponse>>();
    client.get(url, [slot](const HttpResponse& r) { *slot = r; });
    return slot;
  }

  TestServer server;
  MainThreadQueue queue;
};

// A status such as 404 or 500 is still an answer: error stays false and the body is delivered. The
// redirect case must show the status and body of /hello, not those of the redirect itself.
TEST_F(HttpClientTest, AnswersCarryStatusAndBodyWhateverTheStatus) {
  struct Case {
    std::string path;
    long code;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/hello", 200, "hello body"},
      {"/missing", 404, "not here"},
      {"/broken", 500, "broken"},
      {"/redirect", 200, "hello body"},
      {"/bytes/1000", 200, std::string(1000, 'x')},  // exactly at the cap
  };
  HttpClient client(queue);
  client.set_max_body_bytes(1000);
  std::vector<std::shared_ptr<std::optional<HttpResponse>>> results;
  for (const Case& c : cases) results.push_back(fetch(client, server.url(c.path)));
  // The two steps go together: wait_idle() lets the exchanges end and post their completions, and
  // drain() runs them on this thread. Before the drain the slots are still empty.
  client.wait_idle();
  queue.drain();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_TRUE(results[i]->has_value());
    const HttpResponse& r = **results[i];
    EXPECT_FALSE(r.error) << r.error_text;
    EXPECT_EQ(r.code, cases[i].code);
    EXPECT_EQ(r.body, cases[i].body);
  }
}

// An exchange without a usable answer reports code 0 and an empty body, even where the server did
// send a status, as it does for the redirects and the oversized bodies.
TEST_F(HttpClientTest, NoAnswerIsAnErrorWithAReason) {
  RefusingPort refusing;
  struct Case {
    std::string name;
    std::string url;
    double timeout;
    std::string reason;  // expected text, or empty when any reason will do
  };
  // Both oversized bodies are one byte past the cap of 1000, once announced and once found while
  // reading, and must give the same text. The /slow handler stays held until the fixture is
  // destroyed, so only the 0.25 s timeout can end that exchange.
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/", 10, ""},
      {"redirect loop", server.url("/loop"), 10, ""},
      {"too large with length", server.url("/bytes/1001"), 10, "answer larger than 1000 bytes"},
      {"too large in chunks", server.url("/chunked/1001"), 10, "answer larger than 1000 bytes"},
      {"not http", "ftp://127.0.0.1/file", 10, ""},
      {"timeout", server.url("/slow"), 0.25, "no answer within 0.25 s"},
  };
  HttpClient client(queue);
  client.set_max_body_bytes(1000);
  std::vector<std::shared_ptr<std::optional<HttpResponse>>> results;
  for (const Case& c : cases) {
    // Set before each fetch so that every request is issued under its own limit: 10 s for the
    // first five, 0.25 s for /slow.
    client.set_timeout(c.timeout);
    results.push_back(fetch(client, c.url));
  }
  client.wait_idle();
  queue.drain();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(results[i]->has_value());
    const HttpResponse& r = **results[i];
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.body, "");
    if (cases[i].reason.empty()) {
      EXPECT_FALSE(r.error_text.empty());
    } else {
      EXPECT_EQ(r.error_text, cases[i].reason);
    }
  }
}

// With keep_status_past_cap a body over the cap is no error: the status stays, the body holds the
// first 1000 bytes and body_cut is set. The previous test has the same sizes without the flag, and
// there they fail.
TEST_F(HttpClientTest, ABodyPastTheCapCanEndTheReadAndKeepTheStatus) {
  struct Case {
    std::string path;
    long code;
    std::string body;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"/bytes/1001", 200, std::string(1000, 'x'), true},    // announced
      {"/chunked/1001", 200, std::string(1000, 'y'), true},  // found out while reading
      {"/bytes/1000", 200, std::string(1000, 'x'), false},   // at the cap: whole
      {"/missing", 404, "not here", false},
  };
  HttpClient client(queue);
  std::vector<std::shared_ptr<std::optional<HttpResponse>>> results;
  for (const Case& c : cases) {
    HttpRequest request;
    request.url = server.url(c.path);
    // The cap and the flag belong to this one request; the client's own cap is not set here.
    request.max_body_bytes = 1000;
    request.keep_status_past_cap = true;
    auto slot = std::make_shared<std::optional<HttpResponse>>();
    client.send(std::move(request), {}, [slot](const HttpResponse& r) { *slot = r; });
    results.push_back(slot);
  }
  client.wait_idle();
  queue.drain();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_TRUE(results[i]->has_value());
    const HttpResponse& r = **results[i];
    EXPECT_FALSE(r.error) << r.error_text;
    EXPECT_EQ(r.code, cases[i].code);
    EXPECT_EQ(r.body, cases[i].body);
    EXPECT_EQ(r.body_cut, cases[i].cut);
  }
}

// The device's switch is read as each exchange starts: off, it fails as no connection and the server
// sees nothing (here /slow, which would hold the exchange until released); on again, answers come.
TEST_F(HttpClientTest, WhileTheDeviceIsOffEveryExchangeFailsAtOnceAsNoConnection) {
  // Declared before the client, which goes on reading it through the pointer, so it is still alive
  // when the client is destroyed. Being atomic, it can be flipped while another thread reads it.
  std::atomic<bool> off{true};
  HttpClient client(queue, &off);
  const auto slow = fetch(client, server.url("/slow"));
  const auto hello = fetch(client, server.url("/hello"));
  // Both exchanges must be over before the switch goes back on; one that started later would reach
  // /slow and be held there.
  client.wait_idle();
  queue.drain();
  for (const auto& result : {slow, hello}) {
    ASSERT_TRUE(result->has_value());
    EXPECT_TRUE((*result)->error);
    EXPECT_EQ((*result)->error_text, "no connection: the device is offline");
  }
  off = false;
  const auto back = fetch(client, server.url("/hello"));
  client.wait_idle();
  queue.drain();
  ASSERT_TRUE(back->has_value());
  EXPECT_EQ((*back)->code, 200);
  EXPECT_EQ((*back)->body, "hello body");
  EXPECT_EQ(server.slow_finished(), 0);
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheQueueIsDrainedOnTheDrainingThread) {
  HttpClient client(queue);
  // Stays empty until the completion runs, so it shows both whether it ran and on which thread.
  std::optional<std::thread::id> ran_on;
  long code = 0;
  client.get(server.url("/hello"), [&](const HttpResponse& r) {
    ran_on = std::this_thread::get_id();
    code = r.code;
  });
  client.wait_idle();
  // in_flight() counts exchanges, not undelivered completions: it is already 0 while the
  // completion still sits in the queue.
  EXPECT_EQ(client.in_flight(), 0u);
  EXPECT_FALSE(ran_on.has_value()) << "ran before the queue was drained";
  EXPECT_FALSE(queue.empty());
  queue.drain();
  ASSERT_TRUE(ran_on.has_value());
  EXPECT_EQ(*ran_on, std::this_thread::get_id());
  EXPECT_EQ(code, 200);
}

TEST_F(HttpClientTest, WaitIdleCoversEveryRequestStartedAndKeepsTheirOrder) {
  HttpClient client(queue);
  std::vector<std::string> order;
  for (const char* path : {"/bytes/3", "/missing", "/bytes/1"}) {
    // path changes with each pass and is captured by value. Each entry joins path, status and body
    // size, so "not here" gives "/missing 404 8".
    client.get(server.url(path), [&order, path](const HttpResponse& r) {
      order.push_back(std::string(path) + " " + std::to_string(r.code) + " " + std::to_string(r.body.size()));
    });
  }
  client.wait_idle();
  EXPECT_EQ(client.in_flight(), 0u);
  queue.drain();
  EXPECT_THAT(order, ::testing::ElementsAre("/bytes/3 200 3", "/missing 404 8", "/bytes/1 200 1"));

  // A completion may start the next request; it is awaited like any other.
  bool second = false;
  client.get(server.url("/hello"), [&](const HttpResponse&) {
    client.get(server.url("/hello"), [&](const HttpResponse& r) { second = r.code == 200; });
  });
  // The inner request is issued during this first drain, so its completion needs a second round of
  // waiting and draining.
  client.wait_idle();
  queue.drain();
  EXPECT_FALSE(second);
  client.wait_idle();
  queue.drain();
  EXPECT_TRUE(second);
}

TEST_F(HttpClientTest, DestructorAbortsTheRequestInFlightAndDropsTheRest) {
  auto client = std::make_unique<HttpClient>(queue);
  // Long enough that the timeout cannot be what ends the held request.
  client->set_timeout(60);
  int delivered = 0;
  client->get(server.url("/slow"), [&](const HttpResponse&) { ++delivered; });
  client->get(server.url("/hello"), [&](const HttpResponse&) { ++delivered; });
  // Makes sure the first request has reached the server; otherwise the destructor might drop it
  // before it started and no abort would be tested.
  ASSERT_TRUE(server.wait_slow_entered(1));
  client.reset();
  // Had the destructor waited for the answer, the server would have finished it.
  EXPECT_EQ(server.slow_finished(), 0);
  queue.drain();
  EXPECT_EQ(delivered, 0);
}

// Here the exchange is over and its completion already queued when the client goes. The drain must
// still not call it, since callbacks often refer to objects that live no longer than the client.
TEST_F(HttpClientTest, DestructorDropsCompletionsPostedButNotDelivered) {
  auto client = std::make_unique<HttpClient>(queue);
  bool delivered = false;
  client->get(server.url("/hello"), [&](const HttpResponse&) { delivered = true; });
  client->wait_idle();
  ASSERT_FALSE(queue.empty());
  client.reset();
  queue.drain();
  EXPECT_FALSE(delivered);
}

// The proxy named here refuses connections, so a fetch sent through it would fail; a good answer
// shows that the client went straight to the server.
TEST_F(HttpClientTest, LoopbackBypassesAProxyNamedByTheEnvironment) {
  RefusingPort proxy;
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  // Set before the client exists and restored after the inner scope has destroyed it, so the
  // client sees these values for its whole life.
  const EnvironmentOverride overrides({
      {"http_proxy", proxy_url},
      {"all_proxy", proxy_url},
      {"no_proxy", "intranet.example"},  // a list of its own must not lose loopback
      {"NO_PROXY", std::nullopt},
  });
  {
    HttpClient client(queue);
    auto by_address = fetch(client, server.url("/hello"));
    auto by_name = fetch(client, server.url("/hello", "localhost"));
    client.wait_idle();
    queue.drain();
    for (const auto& result : {by_address, by_name}) {
      ASSERT_TRUE(result->has_value());
      EXPECT_FALSE((*result)->error) << (*result)->error_text;
      EXPECT_EQ((*result)->body, "hello body");
    }
  }
}

// Nothing here waits or drains: a single step() has to finish the exchange and run its completion.
// Any status but the initial 0 would show delivery, and 404 also shows that it is the right
// answer.
TEST_F(HttpClientTest, ReproducibleEngineDeliversTheAnswerWithinTheFrame) {
  Engine engine;  // reproducible by default
  long code = 0;
  engine.app().http().get(server.url("/missing"), [&](const HttpResponse& r) { code = r.code; });
  engine.step(1.0 / 60);
  EXPECT_EQ(code, 404);
}

}  // namespace
}  // namespace engine
