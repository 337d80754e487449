// Tearing objects down costs in proportion to their number. The sizes here take
// a fraction of a second as things are; with a cost per object that grew with
// the number of objects left, as taking each off every list by a search did,
// they take many minutes (and run into the test's time limit).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/scene/SceneLoader.h"

namespace engine {
namespace {

std::vector<int>* g_disabled = nullptr;
int g_destroyed = 0;

/// Records the order in which objects are switched off, by id.
class TeardownProbe : public Component {
 public:
  static void describe(ClassBuilder<TeardownProbe>& c) { c.field("id", &TeardownProbe::id); }
  std::int32_t id = 0;
  void on_disable() override {
    if (g_disabled) g_disabled->push_back(id);
  }
  void on_destroy() override { ++g_destroyed; }
};
BARBER_REGISTER(TeardownProbe);

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_disabled = &disabled;
    g_destroyed = 0;
  }
  void TearDown() override { g_disabled = nullptr; }

  /// A scene of `roots` root objects, each with a probe whose id is its index.
  static std::string scene_of(int roots) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < roots; ++i) {
      if (i) text += ',';
      text += R"({"name": "Root )" + std::to_string(i) +
              R"(", "components": [{"class": "TeardownProbe", "id": )" + std::to_string(i) + "}]}";
    }
    return text + "]}";
  }
  static std::vector<int> ids(int from, int to, int step) {
    std::vector<int> out;
    for (int i = from; i != to; i += step) out.push_back(i);
    return out;
  }

  std::vector<int> disabled;
};

TEST_F(TeardownTest, ASceneOf99000ExtraRootsIsReplacedInItsOrderAndTheEngineEndsWithTheLastRootFirst) {
  constexpr int kRoots = 99001;
  SceneLoadResult big = SceneLoader::load_text(scene_of(kRoots), "Big.json");
  ASSERT_TRUE(big.ok()) << big.errors.front();
  SceneLoadResult small = SceneLoader::load_text(scene_of(3), "Small.json");
  ASSERT_TRUE(small.ok()) << small.errors.front();
  {
    Engine engine;
    engine.adopt(std::move(big.scene));
    engine.step(1.0 / 60);
    ASSERT_EQ(engine.roots().size(), static_cast<std::size_t>(kRoots));

    // A scene switch takes the old roots down first to last, each with its calls.
    engine.adopt(std::move(small.scene));
    EXPECT_EQ(disabled, ids(0, kRoots, 1));
    EXPECT_EQ(g_destroyed, kRoots);
    EXPECT_EQ(engine.roots().size(), 3u);
    ASSERT_NE(engine.find_path("/Root 2"), nullptr);
    disabled.clear();
  }
  EXPECT_EQ(disabled, ids(2, -1, -1)) << "the engine's end takes its roots last first";
  EXPECT_EQ(g_destroyed, kRoots + 3);
}

TEST_F(TeardownTest, HalfOf400000ObjectsDestroyedInAFrameAndTheRestWithTheEngine) {
  constexpr int kObjects = 400000;
  {
    Engine engine;
    std::vector<SceneObject*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      SceneObject& o = engine.create_object("Object");
      o.add_component<TeardownProbe>().id = i;
      objects.push_back(&o);
    }
    engine.step(1.0 / 60);
    // Every even one, asked for in reverse: they go at the end of the frame, in the order asked for.
    for (int i = kObjects - 2; i >= 0; i -= 2) engine.destroy(*objects[static_cast<std::size_t>(i)]);
    engine.step(1.0 / 60);
    EXPECT_EQ(disabled, ids(kObjects - 2, -2, -2));
    EXPECT_EQ(g_destroyed, kObjects / 2);
    EXPECT_EQ(engine.roots().size(), static_cast<std::size_t>(kObjects / 2));
    EXPECT_EQ(engine.find_object("Object"), objects[1]) << "the first left, by the order they were made";
    disabled.clear();
  }
  EXPECT_EQ(disabled, ids(kObjects - 1, -1, -2));
  EXPECT_EQ(g_destroyed, kObjects);
}

}  // namespace
}  // namespace engine
