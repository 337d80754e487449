#pragma once
// Scene files read and checked once. A good load keeps the scene it built as a
// blueprint, and each later load of the same file is a copy of the blueprint,
// made without reading JSON or checking anything again.
//
// What makes a blueprint go: a change to the text of its scene file or of any
// prefab file the scene used (every load reads them again and compares them
// byte for byte, so an edit is seen however soon it follows the last load), a
// file that can no longer be read, more than kCapacity files in use (the least
// recently loaded goes first), and clear(). Bad files are never kept: each load
// of one reads it again and gives all its errors.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace engine {

class SceneCache {
 public:
  static constexpr std::size_t kCapacity = 8;

  /// The one cache of the process: engines and background loads share it.
  static SceneCache& instance();

  /// The file's scene, as SceneLoader::load_file gives it.
  SceneLoadResult load(const std::filesystem::path& file);
  /// Whether a blueprint of the file is kept (a load may still find it stale).
  bool holds(const std::filesystem::path& file) const;
  /// Forgets every blueprint.
  void clear();

 private:
  struct Blueprint;
  static std::unique_ptr<StagedScene> copy(const Blueprint& b);
  static bool unchanged(const Blueprint& b, std::string* scene_text);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Blueprint>> blueprints_;  // the most recently loaded last
};

}  // namespace engine
