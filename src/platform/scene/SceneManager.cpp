#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/io/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/World.h"
#include "platform/scene/SceneCache.h"

namespace engine {

namespace {
// While activation is held back, a load reports this much progress and no more.
constexpr float kHeldProgress = 0.9f;
// A scene file is read on a thread of its own, so that no frame waits for it. A page has no
// threads: there the read runs when a frame collects it, from files the page already holds.
#ifdef __EMSCRIPTEN__
constexpr std::launch kReadPolicy = std::launch::deferred;
#else
constexpr std::launch kReadPolicy = std::launch::async;
#endif
}  // namespace

void SceneLoadOperation::set_allow_activation(bool allow) {
  allow_activation_ = allow;
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  for (auto& op : async_)
    if (op->reading_.valid()) op->reading_.wait();
}

bool SceneManager::read_build_list(const std::filesystem::path& list_file, std::vector<std::string>& errors) {
  const std::string where = list_file.string() + ": ";
  const FileText read = read_regular_file(list_file);
  if (!read.ok()) {
    errors.push_back(where + "cannot read the build list: " + read.error);
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    errors.push_back(where + "expected {\"scenes\": [file, ...]}");
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    if (!e.is_string()) {
      errors.push_back(where + "scenes[" + std::to_string(i) + "]: expected a file name");
      continue;
    }
    files.push_back(list_file.parent_path() / e.get<std::string>());
  }
  if (!errors.empty()) return false;
  set_build_list(std::move(files));
  return true;
}

void SceneManager::set_build_list(std::vector<std::filesystem::path> files) {
  build_list_ = std::move(files);
}

int SceneManager::build_index(std::string_view name) const {
  for (std::size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i].stem().string() == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::scene_name(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= build_list_.size()) return {};
  return build_list_[static_cast<std::size_t>(index)].stem().string();
}

void SceneManager::load(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= build_list_.size()) {
    world_.log().error("Scene with build index " + std::to_string(index) +
                       " couldn't be loaded: the build list has " + std::to_string(build_list_.size()) +
                       " scenes");
    return;
  }
  pending_index_ = index;
}

void SceneManager::load(std::string_view name) {
  const int index = build_index(name);
  if (index < 0) {
    world_.log().error("Scene '" + printable(name) + "' couldn't be loaded: it is not in the build list");
    return;
  }
  load(index);
}

bool SceneManager::load_file_now(const std::filesystem::path& file, std::vector<std::string>* errors) {
  SceneLoadResult result = SceneLoader::load_file(file);
  if (!result.ok()) {
    for (const std::string& e : result.errors) world_.log().error(printable(e));
    if (errors) *errors = result.errors;
    return false;
  }
  int index = -1;
  for (std::size_t i = 0; i < build_list_.size(); ++i) {
    std::error_code ec;
    if (std::filesystem::equivalent(build_list_[i], file, ec)) index = static_cast<int>(i);
  }
  return switch_to(std::move(result.scene), index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = std::string(name);
  op->build_index_ = build_index(name);
  if (op->build_index_ < 0) {
    world_.log().error("Scene '" + printable(name) + "' couldn't be loaded: it is not in the build list");
    op->failed_ = true;
    return op;
  }
  const std::filesystem::path file = build_list_[static_cast<std::size_t>(op->build_index_)];
  // A scene kept from an earlier load is a copy made in a fraction of a millisecond: made on this thread
  // when the operation is next looked at, with no thread started for it.
  const auto policy = SceneCache::instance().holds(file) ? std::launch::deferred : kReadPolicy;
  op->reading_ = std::async(policy, [file] { return SceneLoader::load_file(file); });
  async_.push_back(op);
  return op;
}

bool SceneManager::switch_to(std::unique_ptr<StagedScene> staged, int index) {
  active_name_ = staged->name;
  active_index_ = index;
  world_.adopt(std::move(staged));
  world_.log().info("Scene '" + printable(active_name_) + "' loaded");
  return true;
}

void SceneManager::process(std::uint64_t frame, bool deterministic) {
  // Asynchronous loads: collect what the background reader produced.
  for (auto& op : async_) {
    if (!op->reading_.valid()) continue;
    // A deferred read (a kept scene's, or any in a page) is not started yet: it runs in get() below.
    if (!deterministic && op->reading_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
      continue;
    SceneLoadResult result = op->reading_.get();
    if (!result.ok()) {
      for (const std::string& e : result.errors) world_.log().error(printable(e));
      op->failed_ = true;
      continue;
    }
    op->staged_ = std::move(result.scene);
    op->progress_ = kHeldProgress;
  }

  // A plain load wins over asynchronous ones asked for in the same frame.
  if (pending_index_ >= 0) {
    const int index = pending_index_;
    pending_index_ = -1;
    SceneLoadResult result = SceneLoader::load_file(build_list_[static_cast<std::size_t>(index)]);
    if (!result.ok()) {
      for (const std::string& e : result.errors) world_.log().error(printable(e));
      return;
    }
    switch_to(std::move(result.scene), index);
    return;
  }

  const auto finished = [](const std::shared_ptr<SceneLoadOperation>& o) { return o->failed_ || o->done_; };
  for (auto& op : async_) {
    if (!op->staged_) continue;
    if (!op->allow_activation_) {
      op->allowed_in_frame_ = 0;
      continue;
    }
    // Activation allowed during this frame switches on a later one.
    if (op->allowed_in_frame_ == 0) op->allowed_in_frame_ = frame;
    if (frame <= op->allowed_in_frame_) continue;
    std::shared_ptr<SceneLoadOperation> chosen = op;  // the switch destroys whoever held the operation
    chosen->progress_ = 1.0f;
    chosen->done_ = true;
    std::erase_if(async_, finished);
    switch_to(std::move(chosen->staged_), chosen->build_index_);
    return;
  }
  std::erase_if(async_, finished);
}

}  // namespace engine
