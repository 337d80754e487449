#pragma once
// A small world for gameplay tests: an engine with an empty data directory and
// a scene written inline as JSON, loaded through the real loader.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/state/PreferenceStore.h"

class GameplayFixture : public ::testing::Test {
 protected:
  /// Loads the scene (failing the test with the loader's errors) and makes it live.
  void load(const std::string& json) {
    engine::SceneLoadResult result = engine::SceneLoader::load_text(json, "test.json");
    std::string errors;
    for (const auto& e : result.errors) errors += e + "\n";
    ASSERT_TRUE(result.ok()) << errors;
    engine.adopt(std::move(result.scene));
  }
  /// The small shop of tests/data/gameplay, with `prefs` stored before it starts.
  void load_mini_shop(std::initializer_list<std::pair<std::string_view, int>> stored = {}) {
    for (const auto& [key, value] : stored) engine.prefs().set_int(key, value);
    engine::SceneLoadResult result = engine::SceneLoader::load_file(BARBER_GAMEPLAY_DATA "/MiniShop.json");
    std::string errors;
    for (const auto& e : result.errors) errors += e + "\n";
    ASSERT_TRUE(result.ok()) << errors;
    engine.adopt(std::move(result.scene));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  engine::SceneObject& object(const std::string& name) {
    engine::SceneObject* o = engine.find_object(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  bool logged(const std::string& text) const { return engine.log().memory().contains(text); }
  int prefs(std::string_view key) { return engine.prefs().get_int(key); }

  engine::Engine engine;
};
