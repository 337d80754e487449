#pragma once
// Reads scene files (JSON) into staged scenes. The whole file is checked before
// anything is built into the world: unknown classes and fields, wrong types,
// broken references, duplicate ids. Each error names the file and the path
// inside it, e.g.
//   scenes/ShaveGamePlay.json: objects[12].components[0].PlayerTool[3]: no object 'razorHand'
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/StagedScene.h"

namespace engine {

struct SceneLoadResult {
  std::unique_ptr<StagedScene> scene;  // null when there are errors
  std::vector<std::string> errors;     // "file: path: message"
  bool ok() const { return scene != nullptr; }
};

class SceneLoader {
 public:
  /// Reads and builds a scene file; prefab files it names are read relative to it.
  static SceneLoadResult load_file(const std::filesystem::path& file);
  /// The same from text; `file` names it in messages and is the base for prefab paths.
  static SceneLoadResult load_text(const std::string& text, const std::filesystem::path& file);
};

}  // namespace engine
