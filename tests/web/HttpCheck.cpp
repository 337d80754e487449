// The engine's HTTP client as the browser build has it (the browser's fetch),
// run in the page against the development server that serves it: an answer,
// an error status (an answer too), a refused connection, a timeout, an answer
// over the size limit, a POST with its body and type, an address that is not
// http, and a client destroyed with an exchange in flight. Each completion must
// come through the main-thread queue, never inside the call that started it.
//
// The page (http-check.html) is opened by tests/web/phone.js with the address of
// a second, slow server in its query (?slow=http://127.0.0.1:PORT); the result
// is `window.httpCheck` = {done, failures: [...]}.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/MainThreadQueue.h"

namespace {

// clang-format off
EM_JS(char*, check_origin, (), {
  var text = location.origin;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(char*, check_slow_origin, (), {
  var text = new URLSearchParams(location.search).get("slow") || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, check_report, (const char* failures, int done), {
  var list = UTF8ToString(failures).split("\n").filter(function(line) { return line; });
  window.httpCheck = {done : !!done, failures : list};
});
// clang-format on

std::string take(char* text) {
  std::string out = text ? text : "";
  free(text);
  return out;
}

struct Check {
  engine::MainThreadQueue queue;
  std::unique_ptr<engine::HttpClient> http = std::make_unique<engine::HttpClient>(queue);
  std::unique_ptr<engine::HttpClient> doomed = std::make_unique<engine::HttpClient>(queue);
  std::vector<std::string> failures;
  int waiting = 0;
  bool in_call = false;  // a completion must not run inside the call that started the exchange
  double started = emscripten_get_now();

  void fail(const std::string& what) { failures.push_back(what); }

  /// Starts a request; `judge` says what is wrong with the answer (empty when it is right).
  void expect(const std::string& name, engine::HttpRequest request,
              std::function<std::string(const engine::HttpResponse&)> judge) {
    ++waiting;
    in_call = true;
    http->send(std::move(request), {}, [this, name, judge](const engine::HttpResponse& r) {
      --waiting;
      if (in_call) fail(name + ": the completion ran inside the call");
      const std::string wrong = judge(r);
      if (!wrong.empty()) fail(name + ": " + wrong);
    });
    in_call = false;
  }

  void start() {
    const std::string origin = take(check_origin());
    const std::string slow = take(check_slow_origin());
    auto get = [](const std::string& url, double timeout = 5, std::size_t max = 1 << 20) {
      engine::HttpRequest r;
      r.url = url;
      r.timeout_seconds = timeout;
      r.max_body_bytes = max;
      return r;
    };
    expect("an answer", get(origin + "/config"), [](const engine::HttpResponse& r) {
      return !r.error && r.code == 200 && r.body.find("adson") != std::string::npos
                 ? ""
                 : "expected 200 with the document, got " + std::to_string(r.code) + " " + r.error_text;
    });
    expect("an error status", get(origin + "/no-such-file"), [](const engine::HttpResponse& r) {
      return !r.error && r.code == 404 ? "" : "expected an answer with 404, got " + std::to_string(r.code);
    });
    expect("a refused connection", get("http://127.0.0.1:1/config"), [](const engine::HttpResponse& r) {
      return r.error && !r.error_text.empty() ? "" : "expected no answer, got " + std::to_string(r.code);
    });
    expect("a timeout", get(slow + "/config", 0.5), [](const engine::HttpResponse& r) {
      return r.error && r.error_text.find("timed out") != std::string::npos
                 ? ""
                 : "expected a timeout, got " + std::to_string(r.code) + " " + r.error_text;
    });
    expect("too large an answer", get(origin + "/barbershop.wasm", 5, 1000),
           [](const engine::HttpResponse& r) {
             return r.error && r.error_text.find("larger than") != std::string::npos
                        ? ""
                        : "expected the size limit, got " + std::to_string(r.code) + " " + r.error_text;
           });
    expect("not an http address", get("file:///etc/passwd"), [](const engine::HttpResponse& r) {
      return r.error ? "" : "expected a refusal, got " + std::to_string(r.code);
    });
    engine::HttpRequest post = get(origin + "/collect/analytics");
    post.post = true;
    post.content_type = "application/x-ndjson";
    post.body = "{\"id\":\"page-check-1\",\"event\":\"from the page\"}\n";
    expect("a POST", post, [](const engine::HttpResponse& r) {
      return !r.error && r.code == 200 ? ""
                                       : "expected 200, got " + std::to_string(r.code) + " " + r.error_text;
    });
    engine::HttpRequest refused_post = post;
    refused_post.body = "not a record\n";
    expect("a POST the server refuses", refused_post, [](const engine::HttpResponse& r) {
      return !r.error && r.code == 400 ? "" : "expected 400, got " + std::to_string(r.code);
    });
    // A client that goes away stops its exchange; what the browser answers later reaches nobody.
    doomed->get(slow + "/config",
                [this](const engine::HttpResponse&) { fail("a destroyed client's completion ran"); });
    doomed.reset();
  }

  /// One animation frame: the queue is drained as a frame of the engine drains it.
  bool step() {
    queue.drain();
    const bool timed_out = emscripten_get_now() - started > 20000;
    if (waiting > 0 && !timed_out) return true;
    if (timed_out) fail(std::to_string(waiting) + " exchanges never completed");
    // The slow server's late answer to the destroyed client must find nothing to call.
    if (emscripten_get_now() - started < 4000) return true;
    std::string text;
    for (const std::string& f : failures) text += f + "\n";
    check_report(text.c_str(), 1);
    return false;
  }
};

Check* check = nullptr;

void frame() {
  if (!check->step()) emscripten_cancel_main_loop();
}

}  // namespace

int main() {
  check = new Check;
  check->start();
  emscripten_set_main_loop(&frame, 0, EM_FALSE);
  return 0;
}
