#include "platform/services/AppServices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#else
extern char** environ;
#endif

namespace engine {

namespace {

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

/// The length of "http://" or "https://" at the start of the address, 0 when neither.
std::size_t scheme_length(std::string_view url) {
  if (starts_with_no_case(url, "http://")) return 7;
  if (starts_with_no_case(url, "https://")) return 8;
  return 0;
}

bool has_space_or_control(std::string_view url) {
  for (char c : url) {
    // Where char is signed, the bytes of a UTF-8 character are negative and would count as control
    // characters without this conversion.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return true;
  }
  return false;
}

/// The host part of the authority (without user information and port).
std::string_view host_of(std::string_view authority) {
  // The last '@' ends the user information, so "a@b@host" gives "host".
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // An IPv6 literal holds colons of its own, so it is cut at its bracket: "[::1]:8080" gives
  // "[::1]". Without a closing bracket the host is empty, which openable refuses.
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

/// Scheme, host and path only: user information, port, query and fragment may carry secrets.
std::string loggable(std::string_view url, std::size_t scheme_len) {
  std::string_view rest = url.substr(scheme_len);
  std::size_t end = rest.find_first_of("?#");
  rest = rest.substr(0, end);
  std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  std::string out(url.substr(0, scheme_len));
  out += host_of(authority);
  out += path;
  return out;
}

#ifdef __EMSCRIPTEN__
// In a page the browser is the opener: a new tab, which gets no handle on the game's page.
// False when the browser refused it (a pop-up blocker).
// clang-format off
EM_JS(int, barber_open_tab, (const char* url), {
  var tab = window.open(UTF8ToString(url), "_blank");
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});
// clang-format on

// What the browser knows of the device's network.
// clang-format off
EM_JS(int, barber_browser_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on
#else
/// Waits for the opener on a thread of its own so that it leaves no zombie and the frame never waits.
void reap_later(pid_t pid) {
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
#endif

}  // namespace

AppServices::AppServices(Log& log, MainThreadQueue& main_thread)
    : log_(log), http_(main_thread, &connections_off_) {}

bool AppServices::openable(std::string_view url, std::string& why) {
  if (has_space_or_control(url)) {
    why = "an address with spaces or control characters";
    return false;
  }
  const std::size_t scheme_len = scheme_length(url);
  const std::string_view rest = url.substr(scheme_len);
  if (scheme_len == 0 || host_of(rest.substr(0, rest.find_first_of("/?#"))).empty()) {
    why = "an address that is not an absolute http or https address";
    return false;
  }
  return true;
}

bool AppServices::open_url(const std::string& url) {
  std::string why;
  if (!openable(url, why)) {
    log_.error("open_url refused " + why);
    return false;
  }
  if (!opener_.empty() && !start_opener(url)) return false;
  opened_urls_.push_back(url);
  log_.info("opened web address " + loggable(url, scheme_length(url)));
  return true;
}

#ifdef __EMSCRIPTEN__
bool AppServices::start_opener(const std::string& url) {
  if (barber_open_tab(url.c_str())) return true;
  log_.error("the browser did not open a new tab for the web address (a pop-up blocker?)");
  return false;
}
#else
bool AppServices::start_opener(const std::string& url) {
  std::vector<char*> argv;
  argv.reserve(opener_.size() + 2);
  for (std::string& part : opener_) argv.push_back(part.data());
  std::string address = url;
  argv.push_back(address.data());
  argv.push_back(nullptr);

  // The opener must not read the game's terminal, and must not inherit a
  // blocked signal mask or an ignored SIGPIPE from the game.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int failure = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (failure != 0) {
    log_.error("could not start the web address opener '" + printable(opener_.front()) +
               "': " + std::strerror(failure));
    return false;
  }
  try {
    reap_later(pid);
  } catch (const std::system_error& e) {
    log_.warning(std::string("the web address opener runs unwatched: ") + e.what());
  }
  return true;
}
#endif

bool AppServices::interface_reaches_out(unsigned flags, const sockaddr* address) {
  // getifaddrs may list an interface without an address, hence the null check.
  if (!address || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) return false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
    return (host >> 16) != 0xA9FE && (host >> 24) != 127;  // 169.254/16 link-local, 127/8 loopback
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
  }
  return false;
}

bool AppServices::internet_reachable() const {
  if (reachability_override_) return *reachability_override_;
#ifdef __EMSCRIPTEN__
  return barber_browser_online() != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    reachable = interface_reaches_out(entry->ifa_flags, entry->ifa_addr);
  }
  freeifaddrs(list);
  return reachable;
#endif
}

}  // namespace engine
