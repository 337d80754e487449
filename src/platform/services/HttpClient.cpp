#include "platform/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/services/MainThreadQueue.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;
// Loopback never goes through a proxy, whatever the environment names as one.
constexpr const char* kLoopback = "localhost,127.0.0.0/8,::1";

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// The hosts that bypass the proxy: the environment's own list, plus loopback.
std::string no_proxy_list() {
  const char* env = std::getenv("no_proxy");
  if (!env || !*env) env = std::getenv("NO_PROXY");
  if (env && std::strcmp(env, "*") == 0) return "*";
  if (!env || !*env) return kLoopback;
  return std::string(env) + "," + kLoopback;
}

struct BodySink {
  std::string body;
  std::size_t limit;
  bool too_large = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  if (bytes > sink.limit - sink.body.size()) {
    sink.too_large = true;
    return 0;  // fewer bytes than offered: the transfer stops
  }
  sink.body.append(data, bytes);
  return bytes;
}

int check_abort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string seconds_text(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

}  // namespace

HttpClient::HttpClient(MainThreadQueue& main_thread) : main_thread_(main_thread) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  aborting_ = true;
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable()) thread_.join();
  alive_.reset();
}

void HttpClient::get(const std::string& url, std::function<void(const HttpResponse&)> done) {
  Request request{url, timeout_seconds_, max_body_bytes_, no_proxy_list(), std::move(done)};
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
      init_curl_once();
      thread_ = std::thread([this] { worker(); });
    }
    queue_.push_back(std::move(request));
    ++pending_;
  }
  wake_.notify_one();
}

void HttpClient::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_ == 0 || stopping_; });
}

std::size_t HttpClient::in_flight() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void HttpClient::worker() {
  const std::weak_ptr<bool> alive = alive_;
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResponse response = perform(request);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (request.done) {
        main_thread_.post([alive, done = std::move(request.done), response = std::move(response)] {
          if (!alive.expired()) done(response);
        });
      }
      --pending_;
    }
    idle_.notify_all();
  }
}

HttpResponse HttpClient::perform(const Request& request) const {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = true;
    response.error_text = "could not start a transfer";
    return response;
  }
  BodySink sink{{}, request.max_body_bytes};
  char error_buffer[CURL_ERROR_SIZE] = {};
  const long timeout_ms = std::max(1L, static_cast<long>(request.timeout_seconds * 1000));

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit whichever thread runs
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, request.no_proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_abort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborting_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);

  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.code);
    response.body = std::move(sink.body);
  } else {
    response.error = true;
    if (result == CURLE_OPERATION_TIMEDOUT) {
      response.error_text = "no answer within " + seconds_text(request.timeout_seconds) + " s";
    } else if (result == CURLE_FILESIZE_EXCEEDED || sink.too_large) {
      response.error_text = "answer larger than " + std::to_string(request.max_body_bytes) + " bytes";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
      response.error_text = "stopped";
    } else {
      response.error_text = error_buffer[0] ? error_buffer : curl_easy_strerror(result);
    }
  }
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace engine
