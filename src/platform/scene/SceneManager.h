#pragma once
// The build list of scenes and the loads between them. A load replaces every
// object that is not marked to survive loads.
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace engine {

class World;

/// An asynchronous load by name: progress rises to 0.9 while the file is read
/// and holds there until activation is allowed; the switch follows on a later frame.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool done() const { return done_; }
  /// The scene could not be read; such a load never completes.
  bool failed() const { return failed_; }
  bool allow_activation() const { return allow_activation_; }
  void set_allow_activation(bool allow);
  const std::string& scene_name() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  int build_index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allow_activation_ = true;
  std::uint64_t allowed_in_frame_ = 0;
  std::future<SceneLoadResult> reading_;
  std::unique_ptr<StagedScene> staged_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  /// Reads the build list (`{"scenes": ["FirstLaunch.json", ...]}`, paths relative to the list);
  /// a scene's name is its file name without extension. False with `errors` filled on a bad list.
  bool read_build_list(const std::filesystem::path& list_file, std::vector<std::string>& errors);
  void set_build_list(std::vector<std::filesystem::path> files);
  const std::vector<std::filesystem::path>& build_list() const { return build_list_; }
  /// Build index of a scene name, or -1.
  int build_index(std::string_view name) const;
  std::string scene_name(int build_index) const;

  /// The scene now live: its name and build index (-1 for a file outside the build list).
  const std::string& active_scene() const { return active_name_; }
  int active_build_index() const { return active_index_; }

  /// Plain load by build index, done at the scene-switch step of this frame.
  void load(int build_index);
  /// Plain load by name, as above; an unknown name is logged and ignored.
  void load(std::string_view name);
  /// Loads any scene file at once, replacing the scene (for designers' drafts and tests).
  /// False, with every error logged and in `errors`, when the file is bad: the old scene stays.
  bool load_file_now(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
  /// Starts an asynchronous load by name, replacing the current scene when activated.
  std::shared_ptr<SceneLoadOperation> load_async(std::string_view name);

  /// Engine frame step: advances asynchronous loads and performs a pending switch.
  void process(std::uint64_t frame, bool deterministic);

 private:
  bool switch_to(std::unique_ptr<StagedScene> staged, int build_index);

  World& world_;
  std::vector<std::filesystem::path> build_list_;
  std::string active_name_;
  int active_index_ = -1;
  int pending_index_ = -1;
  std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace engine
