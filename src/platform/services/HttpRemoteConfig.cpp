/*
 * Fetches a JSON document of values and keeps the last accepted one on disk. A fetch builds its
 * request on the main thread; its worker step then judges the answer, reads or writes the kept
 * copy and fills an Outcome, and complete installs that on the main thread before it calls the
 * handlers. The worker step works on copies of the keys and paths and touches no member. The
 * getters answer from the last completed fetch, so until one has completed they return the
 * caller's fallback.
 */
#include "platform/services/HttpRemoteConfig.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "platform/io/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/services/HttpClient.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteConfigDocument.h"
#include "platform/services/Settings.h"
#include "platform/state/DurableFile.h"

namespace engine {

namespace {

constexpr const char* kAddressSetting = "remote_config_url";
constexpr double kDefaultTimeout = 5;
constexpr double kDefaultConnectTimeout = 2;

bool is_http_address(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// Letters, digits and "-_.~" stay as they are; any other byte becomes "%" and two hex digits, so a
// space (0x20) gives "%20". The unsigned copy is needed because a negative char would index
// outside kHex.
std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// The validators go back to the server as header values: anything but short printable text is dropped.
std::string header_value(const nlohmann::json& value) {
  constexpr std::size_t kMaxValue = 256;
  if (!value.is_string()) return {};
  const std::string text = value.get<std::string>();
  if (text.size() > kMaxValue) return {};
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Carriage return and line feed lie below 0x20, so a kept value cannot begin a second header
    // line.
    if (u < 0x20 || u >= 0x7f) return {};
  }
  return text;
}

/// The copy kept at `cache`, read as a fetched answer is.
RemoteConfigDocument read_cache(const std::filesystem::path& cache, const RemoteConfigKeys& keys,
                                bool& missing, bool& unreadable) {
  const FileText read = read_regular_file(cache, RemoteConfigDocument::kMaxBytes);
  missing = read.missing;
  // The two flags are never both true; when both are false the bytes were read and the parse alone
  // decides.
  unreadable = !read.missing && !read.ok();
  if (!read.ok()) {
    RemoteConfigDocument none;
    none.refusal = read.missing ? "missing" : "unreadable";
    return none;
  }
  return RemoteConfigDocument::parse(read.bytes, keys);
}

/// The setting's value in seconds when it is a sensible bound, else `fallback`.
double seconds_setting(const Settings& settings, std::string_view key, double fallback) {
  const double value = settings.number(key, fallback);
  // A NaN fails the comparison and gives the fallback; 600 itself is still accepted.
  return value > 0 && value <= 600 ? value : fallback;
}

}  // namespace

// What one fetch produced. The worker fills it and the main thread reads it only in the completion
// posted afterwards, so it needs no lock. It starts out as the defaults, so the worker step can
// return at any point and still leave a complete answer.
struct HttpRemoteConfig::Outcome {
  int origin = kRemoteConfigDefault;
  nlohmann::json values = nlohmann::json::object();
  std::string failure;        // why the fetch failed; empty when fresh values came
  std::string cache_note;     // what went wrong with the cached copy, if anything
  bool not_modified = false;  // the server said the kept copy is current
  Validators validators;      // those kept with the copy after this fetch
};

HttpRemoteConfig::HttpRemoteConfig(const Settings& settings, HttpClient& http, MainThreadQueue& main_thread,
                                   Log& log, std::filesystem::path data_dir, std::string user_agent)
    : settings_(settings),
      http_(http),
      main_thread_(main_thread),
      log_(log),
      cache_file_(data_dir.empty() ? std::filesystem::path() : data_dir / kCacheFile),
      user_agent_(std::move(user_agent)) {
  // Read while the engine starts, before any frame; only a copy that is there may be asked about.
  if (cache_file_.empty()) return;
  const FileText read = read_regular_file(data_dir / kValidatorsFile, 4096);
  bool missing = false, unreadable = false;
  // The parsed values are dropped here: the read only proves that the copy is usable. Validators
  // sent without a usable copy could bring a 304 with no values to go with it.
  if (!read.ok() || !read_cache(cache_file_, {}, missing, unreadable).ok()) return;
  // With exceptions turned off, bad JSON gives a discarded value, which the object test below
  // refuses.
  const nlohmann::json kept = nlohmann::json::parse(read.bytes, nullptr, false);
  if (!kept.is_object()) return;
  // A missing entry reads as null, which header_value turns into empty text, so either validator
  // can stand without the other.
  validators_.etag = header_value(kept.value("etag", nlohmann::json()));
  validators_.last_modified = header_value(kept.value("last_modified", nlohmann::json()));
}

HttpRemoteConfig::~HttpRemoteConfig() = default;

// Contacts no server: it stores the keys, checks the form of the address and reports through the
// queue, so done does not run inside this call. A fetch copies the keys when it starts and so uses
// those given before it.
void HttpRemoteConfig::initialize_services(RemoteConfigKeys keys,
                                           std::function<void(const std::string& failure)> done) {
  keys_ = std::move(keys);
  const std::string address = settings_.text(kAddressSetting);
  std::string failure;
  if (address.empty())
    failure = std::string("no remote-configuration address: ") + kAddressSetting + " is not set";
  else if (!is_http_address(address))
    failure = std::string(kAddressSetting) + " is not an http or https address";
  main_thread_.post([alive = std::weak_ptr<bool>(alive_), done = std::move(done), failure] {
    if (!alive.expired() && done) done(failure);
  });
}

void HttpRemoteConfig::on_fetch_completed(std::function<void(const RemoteConfigFetchResponse&)> handler) {
  handlers_.push_back(std::move(handler));
}

std::string HttpRemoteConfig::fetch_address(const std::string& base, const RemoteConfigAttributes& user,
                                            const RemoteConfigAttributes& app) {
  std::string url = base;
  char separator = base.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [prefix, record] : {std::pair{"user.", &user}, std::pair{"app.", &app}}) {
    for (const auto& [key, value] : *record) {
      url += separator;
      url += percent_encoded(prefix + key) + "=" + percent_encoded(value);
      separator = '&';
    }
  }
  return url;
}

void HttpRemoteConfig::fetch(const RemoteConfigAttributes& user, const RemoteConfigAttributes& app) {
  const std::string address = settings_.text(kAddressSetting);
  const bool usable = is_http_address(address);
  HttpRequest request;
  // An unusable address still goes through the worker, so that the fallback is read off the
  // main thread and the completion arrives the same way as every other.
  request.url = usable ? fetch_address(address, user, app) : std::string();
  request.timeout_seconds = seconds_setting(settings_, "remote_config_timeout_seconds", kDefaultTimeout);
  request.connect_timeout_seconds =
      seconds_setting(settings_, "remote_config_connect_timeout_seconds", kDefaultConnectTimeout);
  request.max_body_bytes = RemoteConfigDocument::kMaxBytes;
  request.accept_gzip = true;
  if (!user_agent_.empty()) request.headers.emplace_back("User-Agent", user_agent_);
  if (!validators_.etag.empty()) request.headers.emplace_back("If-None-Match", validators_.etag);
  if (!validators_.last_modified.empty())
    request.headers.emplace_back("If-Modified-Since", validators_.last_modified);

  auto outcome = std::make_shared<Outcome>();
  // Starts with the validators that go out with this request, so a fetch that merely fails leaves
  // them in force for the next one.
  outcome->validators = validators_;
  // Runs on the HTTP worker. A fresh answer or a 304 is settled inside its own branch and returns;
  // the branches that only name a failure fall through to the kept copy at the end.
  auto read_answer = [outcome, usable, keys = keys_, cache = cache_file_](HttpResponse& r) {
    Outcome& o = *outcome;
    const std::filesystem::path validators_file =
        cache.empty() ? cache : cache.parent_path() / kValidatorsFile;
    bool missing = false, unreadable = false;
    if (!usable) {
      o.failure = std::string("no usable address in ") + kAddressSetting;
    } else if (r.error) {
      o.failure = r.error_text;
    } else if (r.code == 304 && !o.validators.empty() && !cache.empty()) {
      // A 304 to a request that sent no validators does not come here; it counts as a status
      // failure below.
      RemoteConfigDocument kept = read_cache(cache, keys, missing, unreadable);
      if (kept.ok()) {
        o.origin = kRemoteConfigRemote;
        o.not_modified = true;
        o.values = std::move(kept.values);
        return;
      }
      // The copy went between the start and the answer: the next start asks for the whole document.
      ::unlink(validators_file.c_str());
      o.validators = {};
      o.failure = "the server said the kept copy is current, but it is " +
                  (missing || unreadable ? std::string(missing ? "missing" : "unreadable")
                                         : "damaged (" + kept.refusal + ")");
      return;
    } else if (r.code < 200 || r.code > 299) {
      o.failure = "HTTP status " + std::to_string(r.code);
    } else if (RemoteConfigDocument document = RemoteConfigDocument::parse(r.body, keys); !document.ok()) {
      o.failure = "the answer was refused: " + document.refusal;
    } else {
      o.origin = kRemoteConfigRemote;
      // The document was declared in the condition above and is still in scope in this branch.
      o.values = std::move(document.values);
      o.validators = {header_value(r.header("etag")), header_value(r.header("last-modified"))};
      if (cache.empty()) return;
      // The error code keeps this call from throwing; if the directory could not be made, the
      // replacement below fails and reports it.
      std::error_code ec;
      std::filesystem::create_directories(cache.parent_path(), ec);
      // Validators of the old copy must never stand beside the new one.
      ::unlink(validators_file.c_str());
      // The checked values are kept, not the server's own bytes. If writing fails the fetch still
      // counts as fresh; only the validators are dropped, so the next request asks for the whole
      // document.
      if (std::string error = replace_file(cache, o.values.dump()); !error.empty()) {
        o.cache_note = "the fetched values could not be kept for later runs: " + error;
        o.validators = {};
        return;
      }
      if (o.validators.empty()) return;
      const nlohmann::json kept = {{"etag", o.validators.etag},
                                   {"last_modified", o.validators.last_modified}};
      // Validators that could not be stored are dropped from memory too, at the cost of one full
      // download next time.
      if (!replace_file(validators_file, kept.dump()).empty()) o.validators = {};
      return;
    }
    if (cache.empty()) return;
    RemoteConfigDocument cached = read_cache(cache, keys, missing, unreadable);
    // No copy is the normal state before the first successful fetch, so it leaves no note and the
    // defaults stand.
    if (missing) return;
    if (unreadable) {
      o.cache_note = "the cached values are unreadable";
      return;
    }
    if (!cached.ok()) {
      o.cache_note = "the cached values are damaged (" + cached.refusal + ")";
      return;
    }
    o.origin = kRemoteConfigCached;
    o.values = std::move(cached.values);
  };
  // The completion is the only part that uses this object, and it tests alive first.
  http_.send(std::move(request), std::move(read_answer),
             [alive = std::weak_ptr<bool>(alive_), this, outcome](const HttpResponse&) {
               if (!alive.expired()) complete(*outcome);
             });
}

void HttpRemoteConfig::complete(const Outcome& outcome) {
  // The values are replaced whole, not merged. After a failure without a usable copy they become
  // an empty object, and the getters return their fallbacks.
  values_ = outcome.values;
  validators_ = outcome.validators;
  if (!outcome.cache_note.empty()) log_.warning("remote configuration: " + printable(outcome.cache_note));
  if (outcome.not_modified) {
    log_.info("remote configuration: the kept copy is current (" + std::to_string(values_.size()) +
              " values)");
  } else if (outcome.origin == kRemoteConfigRemote) {
    log_.info("remote configuration: fetched " + std::to_string(values_.size()) + " values");
  } else {
    log_.warning("remote configuration: the fetch failed (" + printable(outcome.failure) + "); using " +
                 (outcome.origin == kRemoteConfigCached ? "the values of an earlier fetch" : "the defaults"));
  }
  const RemoteConfigFetchResponse response{outcome.origin};
  // A handler may add another; that one waits for the next fetch.
  const auto handlers = handlers_;
  for (const auto& handler : handlers) handler(response);
}

// Only a JSON boolean counts: the text "true" or the number 1 gives the fallback.
bool HttpRemoteConfig::get_bool(std::string_view key, bool fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Values are not converted: a number or boolean under this key gives the fallback.
std::string HttpRemoteConfig::get_string(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

}  // namespace engine
