#pragma once
// A collector on a free loopback port that answers each outbox's batches as a
// test scripts them (a status, a Retry-After, a slow answer, a dropped
// connection) and 200 once the script is used up, and remembers every POST:
// when it came, its ids, how it was encoded and over which connection.
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ScriptedCollector {
 public:
  struct Answer {
    int status = 200;
    std::string body = "{\"accepted\":true}\n";
    std::string retry_after;  // sent as Retry-After when not empty
    double delay_seconds = 0;
    bool drop = false;  // headers that promise a body, then the connection closes
  };
  struct Post {
    std::chrono::steady_clock::time_point at;
    std::string outbox;
    std::vector<std::string> ids;
    std::string encoding;  // the request's Content-Encoding
    int remote_port = 0;   // the same for POSTs over one connection
    int status = 200;      // what it was answered
  };

  ScriptedCollector() {
    std::signal(SIGPIPE, SIG_IGN);
    server_.Post(R"(/collect/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      Answer answer;
      {
        std::lock_guard lock(mutex_);
        Post post{std::chrono::steady_clock::now(),         req.matches[1].str(), {},
                  req.get_header_value("Content-Encoding"), req.remote_port,      200};
        std::istringstream lines(req.body);
        for (std::string line; std::getline(lines, line);) {
          const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
          const auto id = record.find("id");
          post.ids.push_back(id != record.end() && id->is_string() ? id->get<std::string>() : "?");
        }
        auto& script = scripts_[post.outbox];
        if (!script.empty()) {
          answer = script.front();
          script.pop_front();
        } else if (always_.contains(post.outbox)) {
          answer = always_[post.outbox];
        }
        post.status = answer.drop ? 0 : answer.status;
        posts_.push_back(std::move(post));
      }
      if (answer.delay_seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(answer.delay_seconds));
      if (answer.drop) {
        res.set_content_provider(1000, "text/plain",
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
      }
      res.status = answer.status;
      if (!answer.retry_after.empty()) res.set_header("Retry-After", answer.retry_after);
      res.set_content(answer.body, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedCollector() {
    server_.stop();
    thread_.join();
  }
  ScriptedCollector(const ScriptedCollector&) = delete;
  ScriptedCollector& operator=(const ScriptedCollector&) = delete;

  /// The next answers to `outbox`'s batches, in order.
  void script(const std::string& outbox, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    scripts_[outbox].insert(scripts_[outbox].end(), answers.begin(), answers.end());
  }
  /// The answer to `outbox`'s batches once its script is used up.
  void always(const std::string& outbox, Answer answer) {
    std::lock_guard lock(mutex_);
    always_[outbox] = std::move(answer);
  }
  std::vector<Post> posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  /// The ids of the batches it answered with a 2xx, in order.
  std::vector<std::string> taken(const std::string& outbox) const {
    std::vector<std::string> ids;
    for (const Post& post : posts())
      if (post.outbox == outbox && post.status >= 200 && post.status <= 299)
        ids.insert(ids.end(), post.ids.begin(), post.ids.end());
    return ids;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<Answer>> scripts_;
  std::map<std::string, Answer> always_;
  std::vector<Post> posts_;
};

}  // namespace engine
