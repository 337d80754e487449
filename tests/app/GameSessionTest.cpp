// Starting the game checks the deployment settings it cannot run without, and
// says which setting is wrong without repeating a key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSession.h"
#include "platform/core/Engine.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the name, so TearDown() must clear it.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("game_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Launches with the real settings, the app key replaced (or removed when null).
  bool launch_with_key(const nlohmann::json& key, std::vector<std::string>& errors) {
    // Starting from the real settings leaves the key as the only thing changed, so a refused start
    // can be put down to it.
    std::ifstream in(BARBER_CONFIG);
    nlohmann::json settings = nlohmann::json::parse(in);
    if (key.is_null())
      settings.erase("attribution_app_key");
    else
      settings["attribution_app_key"] = key;
    const std::filesystem::path config = dir_ / "settings.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // session reads it.
    std::ofstream(config) << settings.dump();
    AppOptions options;
    options.mode = AppOptions::Mode::Headless;
    options.scenes_dir = BARBER_SCENES;
    options.config = config;
    options.data_dir = dir_ / "data";
    options.quiet = true;
    GameSession session(options);
    return session.launch("", errors);
  }

  std::filesystem::path dir_;
};

TEST_F(GameSessionTest, AMalformedAttributionAppKeyStopsTheStartAndNamesTheSetting) {
  // In turn: capitals, one character short, a trailing space, a dash at the right length, a number
  // instead of a string, and no key at all.
  for (const nlohmann::json& key : {nlohmann::json("5E0C4A7B91D2F386"), nlohmann::json("5e0c4a7b91d2f38"),
                                    nlohmann::json("5e0c4a7b91d2f386 "), nlohmann::json("5e0c-a7b91d2f386"),
                                    nlohmann::json(12345678), nlohmann::json()}) {
    SCOPED_TRACE(key.dump());
    std::vector<std::string> errors;
    EXPECT_FALSE(launch_with_key(key, errors));
    // Exactly one error is allowed, and it names the file as well as the setting.
    ASSERT_THAT(errors, ElementsAre(HasSubstr("settings.json: attribution_app_key is not")));
    if (key.is_string()) {
      // Fifteen characters are the whole of the shortest key, and they also catch a message that
      // repeats a longer one without its end.
      EXPECT_THAT(errors[0], Not(HasSubstr(key.get<std::string>().substr(0, 15))));
    }
  }
  std::vector<std::string> errors;
  EXPECT_TRUE(launch_with_key("5e0c4a7b91d2f386", errors)) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace app
