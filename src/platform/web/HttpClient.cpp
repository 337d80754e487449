// The HTTP client of the browser build: every exchange is one call of the
// browser's fetch, bounded by an abort timer and a limit on the answer's size.
// The browser runs it beside the frames and calls back here on the main thread,
// between frames; the work meant for a worker runs then, and the completion is
// posted to the main-thread queue as the threaded client posts it, so a
// completion reaches game code at the same point of a frame on every platform.
//
// A page cannot wait for the network, so wait_idle() returns at once: the
// browser build never runs a reproducible (headless) session.
#include "platform/services/HttpClient.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <map>
#include <string>

#include "platform/services/MainThreadQueue.h"

namespace engine {

namespace {

// Which client started each exchange the browser is running.
std::map<int, HttpClient*>& owners() {
  static std::map<int, HttpClient*> clients;
  return clients;
}
int next_id = 1;

bool is_http_address(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

// Starts fetch(); the answer comes back through barber_fetch_finished with the same id.
// The answer's size is checked twice: by its announced length before the body is read,
// and by the bytes that came. Past the cap the exchange fails, or, with `keep_status`, ends
// as an answer with its body cut at the cap. Request headers come as "name:value" lines; the browser
// drops those it keeps for itself (User-Agent, Accept-Encoding) and sends its own.
// clang-format off
EM_JS(void, barber_fetch_start,
      (int id, const char* url, int post, const char* body, int body_length, const char* content_type,
       const char* header_lines, double timeout_ms, double max_bytes, int keep_status),
      {
        var address = UTF8ToString(url);
        var options = {method : post ? "POST" : "GET", cache : "no-store", credentials : "omit"};
        var headers = new Headers();
        UTF8ToString(header_lines).split("\n").forEach(function(line) {
          var colon = line.indexOf(":");
          if (colon <= 0) return;
          try {
            headers.set(line.substring(0, colon), line.substring(colon + 1));
          } catch (e) {
          }
        });
        if (post) {
          options.body = HEAPU8.slice(body, body + body_length);
          var type = UTF8ToString(content_type);
          if (type) headers.set("Content-Type", type);
        }
        options.headers = headers;
        var controller = new AbortController();
        options.signal = controller.signal;
        var why = null;
        var timer = setTimeout(
            function() {
              why = "timed out after " + (timeout_ms / 1000) + " s";
              controller.abort();
            },
            timeout_ms);
        if (!Module.barberFetches) Module.barberFetches = {};
        Module.barberFetches[id] = function() {
          why = "stopped";
          controller.abort();
        };
        var finish = function(status, bytes, error, cut, answer_headers) {
          clearTimeout(timer);
          delete Module.barberFetches[id];
          var data = 0;
          var length = bytes ? bytes.length : 0;
          if (length) {
            data = _malloc(length);
            HEAPU8.set(bytes, data);
          }
          var text = error ? error : "";
          var size = lengthBytesUTF8(text) + 1;
          var message = _malloc(size);
          stringToUTF8(text, message, size);
          var lines = "";
          if (answer_headers) answer_headers.forEach(function(value, name) { lines += name + ":" + value + "\n"; });
          var lines_size = lengthBytesUTF8(lines) + 1;
          var lines_data = _malloc(lines_size);
          stringToUTF8(lines, lines_data, lines_size);
          _barber_fetch_finished(id, error ? 1 : 0, status, data, length, message, cut ? 1 : 0, lines_data);
          if (data) _free(data);
          _free(message);
          _free(lines_data);
        };
        fetch(address, options)
            .then(function(response) {
              var announced = Number(response.headers.get("Content-Length"));
              if (announced > max_bytes) {
                controller.abort();
                if (keep_status) {
                  finish(response.status, null, null, true, response.headers);
                  return;
                }
                throw new Error("the answer is larger than " + max_bytes + " bytes");
              }
              return response.arrayBuffer().then(function(buffer) {
                if (buffer.byteLength > max_bytes) {
                  if (!keep_status) throw new Error("the answer is larger than " + max_bytes + " bytes");
                  finish(response.status, new Uint8Array(buffer, 0, max_bytes), null, true, response.headers);
                  return;
                }
                finish(response.status, new Uint8Array(buffer), null, false, response.headers);
              });
            })
            .catch(function(error) { finish(0, null, why || String(error && error.message || error), false); });
      });
// clang-format on

// clang-format off
EM_JS(void, barber_fetch_abort, (int id), {
  if (Module.barberFetches && Module.barberFetches[id]) Module.barberFetches[id]();
});
// clang-format on

HttpClient::HttpClient(MainThreadQueue& main_thread, const std::atomic<bool>* device_off)
    : main_thread_(main_thread), device_off_(device_off) {}

HttpClient::~HttpClient() {
  // Exchanges still running are stopped, and what they answer later finds no owner.
  for (const auto& [id, job] : fetching_) {
    owners().erase(id);
    barber_fetch_abort(id);
  }
  alive_.reset();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse&)> on_worker,
                      std::function<void(const HttpResponse&)> done) {
  if (!request.device_off) request.device_off = device_off_;
  Job job{std::move(request), std::move(on_worker), std::move(done)};
  if (job.request.refused_by_device()) {
    finish(std::move(job), device_off_response());
    return;
  }
  if (!is_http_address(job.request.url)) {
    // The browser would read anything else as an address on the page's own server.
    HttpResponse refused;
    refused.error = true;
    refused.error_text = "not an http or https address";
    finish(std::move(job), std::move(refused));
    return;
  }
  const int id = next_id++;
  owners()[id] = this;
  const HttpRequest& r = fetching_.emplace(id, std::move(job)).first->second.request;
  const double timeout = r.timeout_seconds > 0 ? r.timeout_seconds : timeout_seconds_;
  std::string header_lines;
  for (const auto& [name, value] : r.headers) header_lines += name + ":" + value + "\n";
  barber_fetch_start(id, r.url.c_str(), r.post ? 1 : 0, r.body.data(), static_cast<int>(r.body.size()),
                     r.content_type.c_str(), header_lines.c_str(), timeout * 1000.0,
                     static_cast<double>(r.max_body_bytes), r.keep_status_past_cap ? 1 : 0);
}

void HttpClient::fetch_finished(int id, HttpResponse response) {
  const auto owner = owners().find(id);
  if (owner == owners().end()) return;
  HttpClient& client = *owner->second;
  owners().erase(owner);
  const auto found = client.fetching_.find(id);
  if (found == client.fetching_.end()) return;
  Job job = std::move(found->second);
  client.fetching_.erase(found);
  client.finish(std::move(job), std::move(response));
}

void HttpClient::finish(Job job, HttpResponse response) {
  if (job.on_worker) job.on_worker(response);
  if (!job.done) return;
  main_thread_.post(
      [alive = std::weak_ptr<bool>(alive_), done = std::move(job.done), response = std::move(response)] {
        if (!alive.expired()) done(response);
      });
}

void HttpClient::wait_idle() {}

std::size_t HttpClient::in_flight() const {
  return fetching_.size();
}

}  // namespace engine

extern "C" {

/// Called by the page when fetch `id` has ended: `failed` with `error` for no answer, else the
/// status, the body (`cut` at the cap) and the header lines ("name:value", names in lower case, one
/// a line).
EMSCRIPTEN_KEEPALIVE void barber_fetch_finished(int id, int failed, int status, const char* body, int length,
                                                const char* error, int cut, const char* header_lines) {
  engine::HttpResponse response;
  response.error = failed != 0;
  response.error_text = error ? error : "";
  response.code = status;
  response.body_cut = cut != 0;
  if (body && length > 0) response.body.assign(body, static_cast<std::size_t>(length));
  std::string_view lines = header_lines ? header_lines : "";
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
      response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  }
  engine::HttpClient::fetch_finished(id, std::move(response));
}
}
