// A scene file loaded again is a copy of its first build, the same in every
// object, component and field as a build from the text; and any change to the
// scene file or a prefab file it uses between two loads is seen by the second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "LoaderTestClasses.h"
#include "platform/scene/SceneCache.h"
#include "platform/scene/SceneLoader.h"

namespace loader_test {
namespace {

using engine::SceneCache;
using engine::SceneLoader;
using engine::SceneLoadResult;
using engine::StagedScene;

std::string hex(float f) {
  char s[16];
  std::snprintf(s, sizeof s, "%a", static_cast<double>(f));
  return s;
}

/// Everything a staged scene holds, written out: objects in order with their parent, names, flags, exact
/// local poses and rectangles, components with their switch and every field (references as object paths),
/// and materials.
std::string describe(const StagedScene& s) {
  std::string out = s.name + " " + s.file + "\n";
  for (const auto& m : s.materials)
    out += "material " + m->name() + " " + hex(m->colour().r) + hex(m->colour().g) + hex(m->colour().b) +
           hex(m->colour().a) + "\n";
  for (const auto& o : s.objects) {
    const engine::Transform& t = o->transform();
    out += o->path() + " tag=" + o->tag() + " layer=" + std::to_string(o->layer()) +
           " active=" + std::to_string(o->active_self()) + " children=" + std::to_string(o->child_count());
    for (float f : {t.local_position().x, t.local_position().y, t.local_position().z, t.local_rotation().w,
                    t.local_rotation().x, t.local_rotation().y, t.local_rotation().z, t.local_scale().x,
                    t.local_scale().y, t.local_scale().z})
      out += " " + hex(f);
    if (const engine::UiRect* r = o->rect())
      out += " rect " + std::to_string(static_cast<int>(r->anchor)) + hex(r->offset.x) + hex(r->offset.y) +
             hex(r->size.x) + hex(r->size.y);
    out += "\n";
    for (const auto& c : o->components()) {
      out += "  " + c->description().name + " enabled=" + std::to_string(c->enabled());
      for (const engine::FieldInfo& f : c->description().fields.fields)
        out +=
            " " + f.name + "=" + f.type->to_json(f.access(static_cast<engine::Component*>(c.get()))).dump();
      out += "\n";
    }
  }
  return out;
}

class SceneCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneCache::instance().clear(); }
  void TearDown() override { SceneCache::instance().clear(); }

  static SceneLoadResult load(const std::filesystem::path& file) {
    SceneLoadResult r = SceneLoader::load_file(file);
    std::string errors;
    for (const std::string& e : r.errors) errors += e + "\n";
    EXPECT_TRUE(r.ok()) << errors;
    return r;
  }
  /// The first object of that name, or nullptr.
  static engine::SceneObject* named(const StagedScene& s, const std::string& name) {
    for (const auto& o : s.objects)
      if (o->name() == name) return o.get();
    return nullptr;
  }
  TempDir dir;
};

TEST_F(SceneCacheTest, ACopyIsWhatABuildFromTheTextGives) {
  // The loader fixture has prefab files and inline prefabs, overrides, ids, paths, wiring, materials,
  // struct arrays and enumerations.
  const std::filesystem::path file = scene_data() / "loader" / "Barbershop.json";
  const SceneLoadResult built = SceneLoader::load_text(read_file(file), file);
  ASSERT_TRUE(built.ok());
  const SceneLoadResult first = load(file);
  ASSERT_TRUE(SceneCache::instance().holds(file));
  const SceneLoadResult copied = load(file);
  ASSERT_TRUE(first.ok() && copied.ok());
  EXPECT_EQ(describe(*copied.scene), describe(*built.scene));
  EXPECT_EQ(describe(*first.scene), describe(*built.scene));

  // A copy stands on its own: references point into it, and its materials are its own.
  ASSERT_NE(copied.scene->objects.size(), 0u);
  for (const auto& o : copied.scene->objects) {
    for (const auto& c : o->components()) {
      for (const engine::FieldInfo& f : c->description().fields.fields) {
        engine::SceneObject* target = f.type->object_of(f.access(static_cast<engine::Component*>(c.get())));
        if (!target) continue;
        EXPECT_TRUE(std::any_of(copied.scene->objects.begin(), copied.scene->objects.end(),
                                [&](const auto& mine) { return mine.get() == target; }))
            << f.name << " of " << o->path() << " points outside the copy";
      }
    }
  }
}

TEST_F(SceneCacheTest, AnEditToTheSceneFileIsSeenByTheNextLoadHoweverSoon) {
  const auto file = dir.write("scene.json", R"({"objects": [{"name": "Chair"}]})");
  EXPECT_NE(named(*load(file).scene, "Chair"), nullptr);
  EXPECT_NE(named(*load(file).scene, "Chair"), nullptr);
  dir.write("scene.json", R"({"objects": [{"name": "Stool"}]})");  // same size, same second
  const SceneLoadResult edited = load(file);
  EXPECT_EQ(named(*edited.scene, "Chair"), nullptr);
  EXPECT_NE(named(*edited.scene, "Stool"), nullptr);

  dir.write("scene.json", R"({"objects": [{"name": "Stool", "layer": 99}]})");
  const SceneLoadResult bad = SceneLoader::load_file(file);
  EXPECT_FALSE(bad.ok()) << "a file made bad is refused, not served from before";
  EXPECT_THAT(bad.errors, ::testing::ElementsAre(::testing::HasSubstr("objects[0].layer")));
  EXPECT_FALSE(SceneCache::instance().holds(file));

  std::filesystem::remove(file);
  EXPECT_THAT(SceneLoader::load_file(file).errors,
              ::testing::ElementsAre(file.string() + ": cannot read the file: no such file"));
}

TEST_F(SceneCacheTest, AnEditToAPrefabFileIsSeenByTheNextLoadOfTheScene) {
  const auto file =
      dir.write("scene.json", R"({"prefabs": {"Seat": "p/Seat.json"}, "objects": [{"prefab": "Seat"}]})");
  dir.write("p/Seat.json", R"({"name": "Red seat"})");
  EXPECT_NE(named(*load(file).scene, "Red seat"), nullptr);
  dir.write("p/Seat.json", R"({"name": "Tan seat"})");
  EXPECT_NE(named(*load(file).scene, "Tan seat"), nullptr);
  dir.write("p/Seat.json", R"({"name": "Tan seat", "components": [{"class": "Nothing"}]})");
  EXPECT_FALSE(SceneLoader::load_file(file).ok());
}

TEST_F(SceneCacheTest, AnEditThatPutsTheTimeBackIsSeenByTheFilesChangeTime) {
  // A file last changed well before it is read is known by its stamp alone: made an hour old here, then
  // left until its change time is out of the window in which the file system's clock could hide an edit.
  const auto file = dir.write("scene.json", R"({"objects": [{"name": "Chair"}]})");
  const struct timespec an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), an_hour_ago, 0), 0);
  std::this_thread::sleep_for(std::chrono::nanoseconds(SceneCache::kRacyNs) + std::chrono::milliseconds(100));
  load(file);
  EXPECT_NE(named(*load(file).scene, "Chair"), nullptr);
  // The same size, and the modification time set back to what it was: only the change time moves.
  dir.write("scene.json", R"({"objects": [{"name": "Stool"}]})");
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), an_hour_ago, 0), 0);
  EXPECT_NE(named(*load(file).scene, "Stool"), nullptr);
}

TEST_F(SceneCacheTest, TheLeastRecentlyLoadedFilesGoFirst) {
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i <= SceneCache::kCapacity; ++i) {
    files.push_back(dir.write("s" + std::to_string(i) + ".json", R"({"objects": []})"));
    load(files.back());
  }
  EXPECT_FALSE(SceneCache::instance().holds(files.front()));
  for (std::size_t i = 1; i < files.size(); ++i) EXPECT_TRUE(SceneCache::instance().holds(files[i])) << i;
}

}  // namespace
}  // namespace loader_test
