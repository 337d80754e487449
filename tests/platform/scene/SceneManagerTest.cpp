// Loading scenes through the build list: plain loads, asynchronous loads held at
// 0.9 until activation is allowed, survivors, and names that are not in the list.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

// Runs an engine over small JSON scenes written to a temporary directory and checks which scene
// and objects exist after whole frames. Set-up reads a three-scene build list and loads the first
// scene directly, so every test starts with First active at build index 0. A test then requests a
// load by index or name, steps the engine, and inspects the active scene, the objects, the
// operation handle or the log.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel from writing to, or deleting,
    // each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("scene-manager-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    write("First.json",
          R"({"objects": [{"id": "a", "name": "FirstThing", "components": [{"class": "Camera"}]}]})");
    write("Second.json", R"({"objects": [{"id": "b", "name": "SecondThing"}]})");
    write("Broken.json", R"({"objects": [{"id": "c", "components": [{"class": "NoSuchClass"}]}]})");
    // Position in this list is the build index the tests load by: First is 0, Second 1 and Broken
    // 2.
    write("build.json", R"({"scenes": ["First.json", "Second.json", "Broken.json"]})");
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.scenes().read_build_list(dir / "build.json", errors));
    ASSERT_TRUE(engine.scenes().load_file_now(dir / "First.json"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed before the next statement reads
  // it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  void step() { engine.step(1.0 / 60); }

  std::filesystem::path dir;
  Engine engine;
};

TEST_F(SceneManagerTest, PlainLoadHappensAtTheEndOfTheFrame) {
  EXPECT_EQ(engine.scenes().active_scene(), "First");
  EXPECT_EQ(engine.scenes().active_build_index(), 0);
  engine.scenes().load(1);
  EXPECT_NE(engine.find_object("FirstThing"), nullptr) << "nothing changes before the frame's switch step";
  step();
  EXPECT_EQ(engine.scenes().active_scene(), "Second");
  EXPECT_EQ(engine.find_object("FirstThing"), nullptr);
  EXPECT_NE(engine.find_object("SecondThing"), nullptr);
}

TEST_F(SceneManagerTest, AsynchronousLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto op = engine.scenes().load_async("Second");
  op->set_allow_activation(false);
  // Thirty steps of 1/60 cover half a second of engine time, enough for progress to settle at its
  // ceiling while activation stays off.
  for (int i = 0; i < 30; ++i) {
    step();
    EXPECT_LE(op->progress(), 0.9f);
    EXPECT_FALSE(op->done());
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(engine.scenes().active_scene(), "First");
  op->set_allow_activation(true);
  step();  // the switch follows on a later frame than the one that allowed it
  EXPECT_EQ(engine.scenes().active_scene(), "First");
  step();
  EXPECT_EQ(engine.scenes().active_scene(), "Second");
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveOutliveEveryLoad) {
  SceneObject* first = engine.find_object("FirstThing");
  ASSERT_NE(first, nullptr);
  engine.keep_across_loads(*first);
  const Ref<SceneObject> kept(first);
  engine.scenes().load("Second");
  step();
  // Returning to index 0 reads First.json again, which creates a second FirstThing beside the kept
  // one.
  engine.scenes().load(0);
  step();
  int named = 0;
  // Each match adds 1; a lookup by name returns a single pointer and could not show the duplicate.
  for (SceneObject* r : engine.roots()) named += r->name() == "FirstThing";
  EXPECT_TRUE(kept);
  EXPECT_EQ(named, 2) << "the survivor and the reloaded scene's own copy";
}

TEST_F(SceneManagerTest, NamesOutsideTheBuildListAndBrokenScenesLoadNothing) {
  engine.scenes().load("Nowhere");
  step();
  EXPECT_EQ(engine.scenes().active_scene(), "First");
  EXPECT_TRUE(
      engine.log().memory().contains("Scene 'Nowhere' couldn't be loaded: it is not in the build list"));

  auto missing = engine.scenes().load_async("Nowhere");
  // An unlisted name has failed by the time the call returns, whereas Broken is listed and gets
  // frames to run before its result is checked.
  EXPECT_TRUE(missing->failed());
  auto broken = engine.scenes().load_async("Broken");
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(broken->failed());
  EXPECT_FALSE(broken->done());
  EXPECT_EQ(engine.scenes().active_scene(), "First") << "a bad file never half-loads";
  EXPECT_NE(engine.find_object("FirstThing"), nullptr);

  // Valid indices end at 2, so 7 must leave First active.
  engine.scenes().load(7);
  step();
  EXPECT_EQ(engine.scenes().active_scene(), "First");
}

}  // namespace
}  // namespace engine
