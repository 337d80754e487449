// Loading a generated scene file of 1,000 objects, 100 behaviours and 200
// colliders (engine classes stand in for the game's behaviours). Goal: under
// 10 ms per load. The second case builds the same counts from prefab instances.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneCache.h"
#include "platform/scene/SceneLoader.h"

namespace {

using nlohmann::json;

constexpr int kObjects = 1000;
constexpr int kBehaviours = 100;
constexpr int kColliders = 200;

/// A fresh directory for the generated files, removed at the end of the case.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scene-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path write(const std::string& name, const json& content) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file) << content.dump(2);
    return file;
  }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

/// Object `i` of the generated scene; every tenth is a behaviour, every fifth (of the rest) a collider.
json object(int i) {
  json o = {{"id", "o" + std::to_string(i)},
            {"name", "Object " + std::to_string(i)},
            {"position", {i % 17 * 0.5, i % 5 * 0.25, i % 23 * 0.5}},
            {"rotation", {0, i % 360, 0}},
            {"scale", {1, 1 + i % 3 * 0.1, 1}}};
  json components = json::array();
  if (i % (kObjects / kBehaviours) == 0) {
    if (i % 20 == 0) {
      components.push_back({{"class", "Camera"}, {"field_of_view", 50 + i % 20}, {"main", false}});
    } else {
      components.push_back({{"class", "ParticleSystem"}, {"start_colour", {1, 0.5, 0.2, 1}}, {"range", 1.5}});
    }
  } else if (i % (kObjects / kColliders) == 1) {
    switch (i % 3) {
      case 0:
        components.push_back({{"class", "BoxCollider"}, {"size", {1, 2, 1}}, {"trigger", i % 2 == 0}});
        break;
      case 1:
        components.push_back({{"class", "SphereCollider"}, {"radius", 0.4}});
        break;
      default:
        components.push_back({{"class", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}});
        break;
    }
  }
  if (!components.empty()) o["components"] = components;
  return o;
}

/// Fifty groups of twenty objects, each group a root with nineteen children.
json plain_scene() {
  json roots = json::array();
  for (int group = 0; group < kObjects / 20; ++group) {
    json root = object(group * 20);
    for (int c = 1; c < 20; ++c) root["children"].push_back(object(group * 20 + c));
    roots.push_back(root);
  }
  return {{"objects", roots}};
}

/// First loads: nothing is kept from the load before.
void load(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneCache::instance().clear();
    state.ResumeTiming();
    engine::SceneLoadResult r = engine::SceneLoader::load_file(file);
    if (!r.ok()) {
      state.SkipWithError(r.errors.front().c_str());
      break;
    }
    benchmark::DoNotOptimize(r.scene);
  }
  state.counters["objects"] = kObjects;
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  load(state, dir.write("Generated.json", plain_scene()));
}
BENCHMARK(BM_LoadGeneratedScene)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedSceneFromPrefabs(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  // One prefab file of twenty objects, instanced fifty times with an override each.
  json group = object(0);
  for (int c = 1; c < 20; ++c) group["children"].push_back(object(c));
  dir.write("Group.json", group);
  json roots = json::array();
  for (int g = 0; g < kObjects / 20; ++g)
    roots.push_back(
        {{"prefab", "Group"},
         {"id", "g" + std::to_string(g)},
         {"position", {g, 0, 0}},
         {"overrides", {{"Object 1", {{"components", {{"SphereCollider", {{"radius", 0.5}}}}}}}}}});
  load(state, dir.write("Generated.json", {{"prefabs", {{"Group", "Group.json"}}}, {"objects", roots}}));
}
BENCHMARK(BM_LoadGeneratedSceneFromPrefabs)->Unit(benchmark::kMillisecond);

}  // namespace
