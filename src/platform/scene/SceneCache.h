#pragma once
// Scene files read and checked once. A good load keeps the scene it built as a
// blueprint, and each later load of the same file is a copy of the blueprint,
// made without reading JSON or checking anything again.
//
// What makes a blueprint go: a change to its scene file or to any prefab file
// the scene used, a file that can no longer be read, more than kCapacity files
// in use (the least recently loaded goes first), and clear(). Bad files are
// never kept: each load of one reads it again and gives all its errors.
//
// A change is seen on every load from each file's stamp (which file it is, its
// size, the times of its last change, which no edit leaves as they were). A
// file changed less than kRacyNs before it was read could be changed again
// within the same tick of the file system's clock, its stamp unmoved: such a
// file is read again on every load and compared byte for byte.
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
  static constexpr std::int64_t kRacyNs = 2'000'000'000;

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
  /// Whether every file of the blueprint still holds the text it was built from.
  static bool unchanged(const Blueprint& b);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Blueprint>> blueprints_;  // the most recently loaded last
};

}  // namespace engine
