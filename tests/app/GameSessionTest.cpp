// Starting the game checks the deployment settings it cannot run without, and
// says which setting is wrong without repeating a key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/engine/Engine.h"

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
    std::ifstream in(BARBER_CONFIG);
    nlohmann::json settings = nlohmann::json::parse(in);
    if (key.is_null())
      settings.erase("attribution_app_key");
    else
      settings["attribution_app_key"] = key;
    return launch_with(settings, {}, errors);
  }
  // Launches with these settings in the file and these --setting options over them.
  bool launch_with(const nlohmann::json& settings, std::vector<std::pair<std::string, std::string>> overrides,
                   std::vector<std::string>& errors) {
    const std::filesystem::path config = dir_ / "settings.json";
    std::ofstream(config) << settings.dump();
    AppOptions options;
    options.settings = std::move(overrides);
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

// A wrong value given with --setting is the option's fault: its error names the option, while a fault of
// the file still names the file.
TEST_F(GameSessionTest, AWrongSettingGivenOnTheCommandLineIsReportedAsThatOption) {
  std::ifstream in(BARBER_CONFIG);
  const nlohmann::json file = nlohmann::json::parse(in);
  const struct {
    std::string key, value, error_start;
  } cases[] = {
      {"privacy_page", "ftp://example.com/privacy", "--setting privacy_page: "},
      {"store_pages", R"(["https://store.example.com/a"])", "--setting store_pages: expected a list of 3"},
      {"ad_network", R"({"fill_rate": 2})", "--setting ad_network"},
      {"attribution_app_key", "xyz", "--setting attribution_app_key is not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<std::string> errors;
    EXPECT_FALSE(launch_with(file, {{c.key, c.value}}, errors));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::StartsWith(c.error_start));
  }
  nlohmann::json broken = file;
  broken["developer_page"] = "not an address";
  std::vector<std::string> errors;
  // "developer" is not the key "developer_page": the file's fault stays the file's.
  EXPECT_FALSE(
      launch_with(broken, {{"privacy_page", "https://example.com/privacy"}, {"developer", "1"}}, errors));
  EXPECT_THAT(errors,
              ElementsAre(::testing::StartsWith((dir_ / "settings.json").string() + ": developer_page: ")));
}

}  // namespace
}  // namespace app
