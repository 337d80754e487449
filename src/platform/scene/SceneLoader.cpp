/*
 * Turns scene text into either a staged scene or a list of errors. A load by file goes through
 * SceneCache, which copies a kept scene or reads the file and calls back into load_text; that
 * parses the JSON, gathers the prefabs and runs a SceneBuilder. One LoadErrors list is shared by
 * all these steps, and a scene is handed out only if it ends empty.
 */
#include "platform/scene/SceneLoader.h"

#include <new>

#include "platform/io/RegularFile.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonText.h"
#include "platform/scene/LoadErrors.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneCache.h"

namespace engine {

namespace {

SceneLoadResult build(const std::string& text, const std::filesystem::path& file,
                      std::vector<PrefabLibrary::FileRead>* prefab_files) {
  const std::string file_name = file.string();
  LoadErrors errors;
  SceneLoadResult result;
  JsonDocument doc;
  std::string fault;
  if (!doc.parse(text, fault)) {
    errors.add(file_name, "", fault);
  } else if (!doc.root().is_object()) {
    errors.add(file_name, "", "expected one object {\"materials\", \"prefabs\", \"objects\"} at the top");
  } else {
    // An unknown key is reported without stopping, so the same pass still finds errors in the
    // prefabs and objects.
    for (const JsonValue::Member& m : doc.root().members())
      if (m.key != "materials" && m.key != "prefabs" && m.key != "objects") {
        const std::string key(m.key);
        errors.add(file_name, key, "unknown key '" + key + "'");
      }
    PrefabLibrary prefabs(errors);
    prefabs.read(doc.root(), file);
    auto scene = std::make_unique<StagedScene>();
    // Only the last extension goes: "scenes/Menu.v2.json" gives "Menu.v2".
    scene->name = file.stem().string();
    scene->file = file_name;
    {
      // The builder keeps references to the prefabs and the scene, so this block ends its life
      // before either is moved from.
      SceneBuilder builder(file_name, errors, prefabs, *scene);
      if (const JsonValue* objects = doc.root().find("objects")) builder.build_scene(*objects, "objects");
      // Runs after build_scene, when it is known which prefabs were instantiated, and before
      // finish, which fills the fields staged by both.
      builder.check_unused_prefabs();
      builder.finish();
    }
    if (prefab_files) *prefab_files = std::move(prefabs.files_read());
    if (errors.empty()) result.scene = std::move(scene);
  }
  result.errors = errors.take();
  return result;
}

/// Runs a load so that nothing escapes it: scene data is never a reason to throw or abort.
template <class Load>
SceneLoadResult guarded(const std::filesystem::path& file, Load&& load) {
  try {
    // bad_alloc derives from std::exception, so its handler must come first.
    return load();
  } catch (const std::bad_alloc&) {
    return {nullptr, {file.string() + ": out of memory while loading"}};
  } catch (const std::exception& e) {
    return {nullptr, {file.string() + ": cannot load: " + e.what()}};
  }
}

}  // namespace

SceneLoadResult SceneLoader::load_file(const std::filesystem::path& file) {
  return guarded(file, [&file] { return SceneCache::instance().load(file); });
}

SceneLoadResult SceneLoader::load_text(const std::string& text, const std::filesystem::path& file,
                                       std::vector<PrefabLibrary::FileRead>* prefab_files) {
  // Must not go through the cache: SceneCache::load calls this on a miss and would recurse.
  return guarded(file, [&] { return build(text, file, prefab_files); });
}

}  // namespace engine
