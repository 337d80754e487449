// The development server against clients that would take it: bodies over its limit, crowds of idle
// connections, a client that drips its body, and gzip bodies (small ones stored, bombs refused).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/ScratchDirectory.h"
#include "devserver/DevServer.h"

namespace devserver {
namespace {

using engine::read_bytes;
using engine::ScratchDirectory;
using engine::write_bytes;

/// A plain TCP connection to the server, for what no well-behaved client library sends.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval wait{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  /// The status line of the answer ("HTTP/1.1 413 Payload Too Large"), empty when none came.
  std::string status_line() {
    std::string got;
    char buffer[512];
    while (got.find("\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got.substr(0, got.find("\r\n"));
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string gzip(const std::string& text) {
  httplib::detail::gzip_compressor compressor;
  std::string out;
  compressor.compress(text.data(), text.size(), true, [&](const char* data, std::size_t size) {
    out.append(data, size);
    return true;
  });
  return out;
}

/// Records of about `bytes` in all, gzipped a piece at a time, so that only the small result is kept.
std::string gzip_of_lines(std::size_t bytes) {
  httplib::detail::gzip_compressor compressor;
  std::string out;
  const auto keep = [&](const char* data, std::size_t size) {
    out.append(data, size);
    return true;
  };
  std::string piece;
  for (std::size_t done = 0, i = 0; done < bytes; done += piece.size()) {
    piece.clear();
    while (piece.size() < (64 << 10))
      piece += "{\"id\":\"bomb-" + std::to_string(i++) + "\",\"pad\":\"" + std::string(200, 'x') + "\"}\n";
    compressor.compress(piece.data(), piece.size(), false, keep);
  }
  compressor.compress(nullptr, 0, true, keep);
  return out;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryKeptAside = true;
#else
constexpr bool kFreedMemoryKeptAside = false;
#endif

/// The most memory this process has held resident so far, in bytes.
std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

class DevServerLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    options.port = 0;
    options.config = data / "remote.json";
    options.collect = data / "collected";
    options.max_body_bytes = 1 << 20;
    write_bytes(options.config, R"({"adson": true})");
  }
  std::unique_ptr<DevServer> start() {
    auto server = std::make_unique<DevServer>(options);
    std::string error;
    EXPECT_TRUE(server->start(error)) << error;
    return server;
  }
  std::unique_ptr<httplib::Client> client(const DevServer& server) const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    c->set_read_timeout(20);
    c->set_connection_timeout(20);
    return c;
  }
  static std::string post_head(std::size_t length, const std::string& more = "") {
    return "POST /collect/analytics HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-ndjson\r\n" +
           more + "Content-Length: " + std::to_string(length) + "\r\n\r\n";
  }
  std::string collected() const { return read_bytes(options.collect / "analytics.jsonl"); }

  ScratchDirectory data;
  DevServerOptions options;
};

TEST_F(DevServerLimitsTest, ABodyOverTheLimitGets413WithoutBeingKept) {
  auto server = start();
  // A gzip body that inflates to 64 MiB: small on the wire.
  const std::string bomb = gzip_of_lines(std::size_t{64} << 20);
  ASSERT_LT(bomb.size(), options.max_body_bytes);
  const std::size_t before = peak_resident_bytes();
  {
    // Declared: refused on its headers, before a byte of the 300 MB is sent.
    RawClient raw(server->port());
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.send(post_head(300'000'000)));
    EXPECT_EQ(raw.status_line(), "HTTP/1.1 413 Payload Too Large");
  }
  {
    // A client that asks first is told instead of being asked to go on.
    RawClient raw(server->port());
    ASSERT_TRUE(raw.send(post_head(300'000'000, "Expect: 100-continue\r\n")));
    EXPECT_EQ(raw.status_line(), "HTTP/1.1 413 Payload Too Large");
  }
  {
    // A length that is no number is no way past the limit.
    RawClient raw(server->port());
    ASSERT_TRUE(
        raw.send("POST /collect/analytics HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                 "99999999999999999999999\r\n\r\n"));
    EXPECT_EQ(raw.status_line(), "HTTP/1.1 413 Payload Too Large");
  }
  {
    // The bomb: refused once inflated past the limit.
    auto c = client(*server);
    auto res = c->Post("/collect/analytics", {{"Content-Encoding", "gzip"}}, bomb, "application/x-ndjson");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 413);
  }
  EXPECT_EQ(collected(), "") << "nothing of a refused body is stored";
  // The whole 300 MB, or the 64 MiB inflated, held for a moment would raise the peak. AddressSanitizer
  // keeps freed memory aside (a quarter of a GiB) to catch its late use, so there the peak tells nothing.
  if (!kFreedMemoryKeptAside) {
    EXPECT_LT(peak_resident_bytes(), before + (std::size_t{32} << 20)) << "a refused body was held";
  }

  // A body within the limit still goes in.
  auto res = client(*server)->Post("/collect/analytics", "{\"id\":\"a\"}\n", "application/x-ndjson");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(collected(), "{\"id\":\"a\"}\n");
}

TEST_F(DevServerLimitsTest, AGzipBodyIsStoredAsItsLines) {
  auto server = start();
  const std::string lines = "{\"id\":\"g1\",\"n\":1}\n{\"id\":\"g2\",\"n\":2}\n";
  auto res = client(*server)->Post("/collect/analytics", {{"Content-Encoding", "gzip"}}, gzip(lines),
                                   "application/x-ndjson");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(nlohmann::json::parse(res->body), nlohmann::json::parse(R"({"accepted":2,"duplicates":0})"));
  EXPECT_EQ(collected(), lines);

  // What a client library sends when it compresses on its own.
  auto compressing = client(*server);
  compressing->set_compress(true);
  res = compressing->Post("/collect/analytics", "{\"id\":\"g3\"}\n", "application/x-ndjson");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(collected(), lines + "{\"id\":\"g3\"}\n");

  // A body that claims gzip and is not is refused, and nothing of it stored.
  res = client(*server)->Post("/collect/analytics", {{"Content-Encoding", "gzip"}}, "{\"id\":\"plain\"}\n",
                              "application/x-ndjson");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(collected(), lines + "{\"id\":\"g3\"}\n");
}

TEST_F(DevServerLimitsTest, TwoHundredIdleConnectionsLeaveRoomForARealRequest) {
  auto server = start();
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<RawClient>(server->port()));
    ASSERT_TRUE(idle.back()->connected());
    if (i % 2 == 1) idle.back()->send("GET /check HTTP/1.1\r\n");  // half a request, then silence
  }
  auto res = client(*server)->Get("/check");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "ok\n");
}

TEST_F(DevServerLimitsTest, ASlowDripClientBlocksNoOneAndIsCutOff) {
  options.body_seconds = 1;
  auto server = start();
  RawClient drip(server->port());
  ASSERT_TRUE(drip.send(post_head(1000)));
  std::atomic<bool> dripping{true};
  std::thread dripper([&] {
    // A byte every 50 ms: every read sees data, so only the deadline for the whole body ends it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dripping && std::chrono::steady_clock::now() < until && drip.send("x"))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  auto res = client(*server)->Post("/collect/analytics", "{\"id\":\"meanwhile\"}\n", "application/x-ndjson");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(collected(), "{\"id\":\"meanwhile\"}\n");
  const std::string answer = drip.status_line();
  dripping = false;
  dripper.join();
  EXPECT_EQ(answer, "HTTP/1.1 408 Request Timeout");
}

}  // namespace
}  // namespace devserver
