#pragma once
// The app's own scenes started the way the app starts them: an engine on a
// data directory of its own, the deployment settings, the build list, and a
// scene of it. `restart` ends the run (the store is committed) and starts the
// app again on the same data directory, as a player reopening it would.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::path(::testing::TempDir()) /
           ("menus-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(data);
  }

  /// A fresh engine on the data directory with `scene` of the build list loaded; nothing has stepped yet.
  void start(const std::string& scene) {
    engine_.reset();
    engine::EngineSetup setup;
    setup.data_dir = data;
    engine_ = std::make_unique<engine::Engine>(std::move(setup));
    std::string error;
    ASSERT_TRUE(engine_->settings().read(BARBER_CONFIG, error)) << error;
    // No service outside the machine, nor one a developer may be running: nothing listens on port 1.
    engine_->settings().set("remote_config_url", "http://127.0.0.1:1/config");
    engine_->settings().set("internet_check_url", "http://127.0.0.1:1/check");
    engine_->settings().set("collector_url", "http://127.0.0.1:1/collect");
    engine_->app().set_url_opener({});
    std::vector<std::string> errors;
    ASSERT_TRUE(engine_->scenes().read_build_list(BARBER_SCENES "/build.json", errors));
    const int index = engine_->scenes().build_index(scene);
    ASSERT_GE(index, 0) << scene << " is not in the build list";
    ASSERT_TRUE(engine_->scenes().load_file_now(
        engine_->scenes().build_list()[static_cast<std::size_t>(index)], &errors));
  }
  engine::Engine& engine() { return *engine_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(1.0 / 60);
  }
  /// Steps frames until `seconds` of game time have passed since the call.
  void seconds(double s) {
    const double end = engine_->time().time() + s;
    while (engine_->time().time() + 1e-7 < end) engine_->step(1.0 / 60);
  }
  int pref(std::string_view key) { return engine_->prefs().get_int(key); }
  bool stored(std::string_view key) { return engine_->prefs().has_key(key); }
  const std::string& scene() { return engine_->scenes().active_scene(); }

  std::filesystem::path data;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
