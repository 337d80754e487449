// Opening web addresses without a shell, refusing what is not one, and the
// reachability answer.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/Eventually.h"
#include "platform/log/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Processes whose parent is this process, zombies included.
std::vector<int> children() {
  std::vector<int> found;
  const int self = ::getpid();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    if (parent == self) found.push_back(std::stoi(name));
  }
  return found;
}

bool logged_error(const Log& log, std::uint64_t from) {
  for (const LogRecord& r : log.memory().records()) {
    if (r.sequence >= from && r.level == LogLevel::Error) return true;
  }
  return false;
}

class AppServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "app-services-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  /// A program that writes the arguments after its first, NUL-separated, to the file named by its first.
  fs::path recording_opener() {
    const fs::path script = dir / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nout=\"$1\"; shift\nprintf '%s\\0' \"$@\" > \"$out.part\" && mv "
                             "\"$out.part\" \"$out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  fs::path dir;
  Log log;
  MainThreadQueue queue;
  AppServices app{log, queue};
};

TEST_F(AppServicesTest, OpenerGetsTheAddressAsOneUntouchedArgumentAndIsReaped) {
  const fs::path out = dir / "argv";
  const fs::path semicolon_marker = dir / "after-semicolon";
  const fs::path substitution_marker = dir / "substituted";
  const std::string url = "https://example.test/a;touch${IFS}" + semicolon_marker.string() +
                          ";?q=$(touch${IFS}" + substitution_marker.string() +
                          ")&b=`id`&c='single'&d=\"double\"|cat&";
  app.set_url_opener({recording_opener().string(), out.string(), "two words"});

  ASSERT_TRUE(app.open_url(url));
  ASSERT_TRUE(eventually([&] { return fs::exists(out); }));
  std::ifstream in(out, std::ios::binary);
  std::vector<std::string> argv;
  for (std::string arg; std::getline(in, arg, '\0');) argv.push_back(arg);
  EXPECT_THAT(argv, ::testing::ElementsAre("two words", url));
  EXPECT_FALSE(fs::exists(semicolon_marker)) << "a shell ran the address";
  EXPECT_FALSE(fs::exists(substitution_marker)) << "a shell ran the address";
  EXPECT_THAT(app.opened_urls(), ::testing::ElementsAre(url));
  EXPECT_TRUE(eventually([] { return children().empty(); })) << "the opener was left as a zombie";
}

TEST_F(AppServicesTest, RefusesWhatIsNotAnAbsoluteWebAddress) {
  app.set_url_opener({});
  for (const std::string url :
       {"", "example.test", "//example.test/", "ftp://example.test/", "file:///etc/passwd",
        "javascript:alert(1)", "http:/example.test", "http://", "https:///path", "http://?q=1",
        "http://user@/", "http://example.test/a b", "http://example.test/\ta", "http://example.test/\n",
        "http://example.test/\x7f", " http://example.test/", "-http://example.test/"}) {
    SCOPED_TRACE(url);
    const std::uint64_t from = log.next_sequence();
    EXPECT_FALSE(app.open_url(url));
    EXPECT_TRUE(logged_error(log, from));
  }
  EXPECT_THAT(app.opened_urls(), ::testing::IsEmpty());
}

TEST_F(AppServicesTest, EmptyOpenerOnlyRecordsEveryAcceptedAddress) {
  app.set_url_opener({});
  const std::vector<std::string> urls = {"http://example.test", "HTTPS://Example.test/a?b=c#d",
                                         "http://127.0.0.1:8080/", "http://[::1]:80/x"};
  for (const std::string& url : urls) EXPECT_TRUE(app.open_url(url)) << url;
  EXPECT_EQ(app.opened_urls(), urls);
  EXPECT_TRUE(children().empty());
}

TEST_F(AppServicesTest, LogsOnlySchemeHostAndPathOfAnAddress) {
  app.set_url_opener({});
  ASSERT_TRUE(app.open_url("https://user:secret@example.test:8443/a/b?token=abc#frag"));
  EXPECT_TRUE(log.memory().contains("opened web address https://example.test/a/b"));
  for (const LogRecord& r : log.memory().records()) {
    for (const char* hidden : {"secret", "user", "token", "8443", "frag"}) {
      EXPECT_EQ(r.text.find(hidden), std::string::npos) << r.text;
    }
  }
}

TEST_F(AppServicesTest, OpenerThatCannotStartIsAnError) {
  app.set_url_opener({(dir / "no-such-opener").string()});
  const std::uint64_t from = log.next_sequence();
  EXPECT_FALSE(app.open_url("https://example.test/"));
  EXPECT_TRUE(logged_error(log, from));
  EXPECT_THAT(app.opened_urls(), ::testing::IsEmpty());
  EXPECT_TRUE(children().empty());
}

TEST_F(AppServicesTest, ReachabilityOverrideAnswersUntilCleared) {
  const bool machine = app.internet_reachable();
  for (bool forced : {true, false}) {
    app.override_reachability(forced);
    EXPECT_EQ(app.internet_reachable(), forced);
  }
  app.override_reachability(std::nullopt);
  EXPECT_EQ(app.internet_reachable(), machine);
}

sockaddr_storage ipv4(const char* text) {
  sockaddr_storage storage{};
  auto* a = reinterpret_cast<sockaddr_in*>(&storage);
  a->sin_family = AF_INET;
  ::inet_pton(AF_INET, text, &a->sin_addr);
  return storage;
}

sockaddr_storage ipv6(const char* text) {
  sockaddr_storage storage{};
  auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
  a->sin6_family = AF_INET6;
  ::inet_pton(AF_INET6, text, &a->sin6_addr);
  return storage;
}

TEST(InterfaceReachesOut, OnlyUpRunningNonLoopbackInterfacesWithARoutableAddress) {
  constexpr unsigned live = IFF_UP | IFF_RUNNING;
  sockaddr_storage packet{};
  packet.ss_family = AF_PACKET;
  struct Case {
    const char* name;
    unsigned flags;
    std::optional<sockaddr_storage> address;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"ipv4", live, ipv4("192.0.2.7"), true},
      {"ipv6", live, ipv6("2001:db8::1"), true},
      {"loopback flag", live | IFF_LOOPBACK, ipv4("192.0.2.7"), false},
      {"loopback address", live, ipv4("127.0.0.1"), false},
      {"loopback ipv6", live, ipv6("::1"), false},
      {"up but not running", IFF_UP, ipv4("192.0.2.7"), false},
      {"running but down", IFF_RUNNING, ipv4("192.0.2.7"), false},
      {"no address", live, std::nullopt, false},
      {"link layer only", live, packet, false},
      {"ipv4 link-local", live, ipv4("169.254.3.4"), false},
      {"ipv6 link-local", live, ipv6("fe80::1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sockaddr* address = c.address ? reinterpret_cast<const sockaddr*>(&*c.address) : nullptr;
    EXPECT_EQ(AppServices::interface_reaches_out(c.flags, address), c.reaches);
  }
}

}  // namespace
}  // namespace engine
