#pragma once
// The whole app, run headless as `barbershop --headless` runs it, on a data
// directory of its own, with its remote configuration, internet check and
// collector pointed where a test says; lines of the script language drive it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LogLines.h"
#include "OfflineGame.h"
#include "ScratchDirectory.h"
#include "app/GameSession.h"
#include "app/script/ScenarioRunner.h"
#include "app/script/ScenarioScript.h"

namespace app {

class AppFixture : public ::testing::Test {
 protected:
  /// A new session (as a new start of the program) with these settings over the shipped ones;
  /// nothing outside the machine is reached unless a setting says so.
  void start(std::vector<std::pair<std::string, std::string>> settings = {}) {
    AppOptions options = offline_game_options();
    options.data_dir = data.path();
    for (auto& s : settings) options.settings.push_back(std::move(s));
    runner.reset();
    session = std::make_unique<GameSession>(options);
    runner = std::make_unique<ScenarioRunner>(*session, out, err, false);
  }
  /// Runs script lines; every one must hold.
  void run(const std::string& text) {
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(script.read_text(text, "test", error)) << error;
    for (const ScriptLine& line : script.lines())
      ASSERT_EQ(runner->execute(line, "test"), ScenarioRunner::Outcome::Ok) << line.text << "\n" << err.str();
  }
  engine::Engine& engine() { return *session->engine(); }
  /// Every line the log kept, oldest first.
  std::vector<std::string> lines() const { return engine::log_lines(session->engine()->log()); }

  engine::ScratchDirectory data;
  std::ostringstream out, err;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<ScenarioRunner> runner;
};

}  // namespace app
