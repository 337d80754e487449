#pragma once
// The game as scripts play it, for tests that look at what it would draw: a
// headless session on the real scenes in a scratch data directory, with a
// script runner over it. The test sets what happens after each frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/script/ScenarioRunner.h"

namespace app {

class ScriptedGame {
 public:
  /// `name` keeps the data directories of tests that run at once apart; `seed` is the run's, as --seed gives
  /// it. `settings` go over the deployment settings, as --setting gives them.
  explicit ScriptedGame(const std::string& name, std::uint64_t seed = 0,
                        const std::vector<std::pair<std::string, std::string>>& settings = {})
      : data_(std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(data_);
    AppOptions options;
    options.mode = AppOptions::Mode::Headless;
    options.scenes_dir = BARBER_SCENES;
    options.config = BARBER_CONFIG;
    // No service outside the machine, nor one a developer may be running: nothing listens on port 1.
    options.settings = {{"remote_config_url", "http://127.0.0.1:1/config"},
                        {"internet_check_url", "http://127.0.0.1:1/check"}};
    options.settings.insert(options.settings.end(), settings.begin(), settings.end());
    options.data_dir = data_;
    options.quiet = true;
    options.seed = seed;
    session_ = std::make_unique<GameSession>(options);
    runner_ = std::make_unique<ScenarioRunner>(*session_, out_, err_, false);
  }
  ~ScriptedGame() {
    runner_.reset();
    session_.reset();
    std::filesystem::remove_all(data_);
  }
  ScriptedGame(const ScriptedGame&) = delete;
  ScriptedGame& operator=(const ScriptedGame&) = delete;

  GameSession& session() { return *session_; }
  /// Where the save and the log of this game live.
  const std::filesystem::path& data_dir() const { return data_; }
  engine::Engine& engine() { return *session_->engine(); }

  /// Plays the script line by line, calling `after_line` after each; fails at the first line that does not
  /// pass, with the runner's message.
  ::testing::AssertionResult play(const std::string& text,
                                  const std::function<void(const ScriptLine&)>& after_line = {}) {
    ScenarioScript script;
    std::string error;
    if (!script.read_text(text, "test", error)) return ::testing::AssertionFailure() << error;
    for (const ScriptLine& line : script.lines()) {
      if (runner_->execute(line, "test") != ScenarioRunner::Outcome::Ok)
        return ::testing::AssertionFailure() << line.text << "\n" << err_.str();
      if (after_line) after_line(line);
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<GameSession> session_;
  std::ostringstream out_, err_;
  std::unique_ptr<ScenarioRunner> runner_;
};

}  // namespace app
