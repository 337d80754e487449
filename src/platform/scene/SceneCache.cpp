#include "platform/scene/SceneCache.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/io/RegularFile.h"
#include "platform/reflect/ClassDescription.h"
#include "platform/scene/PrefabLibrary.h"

namespace engine {

/// A scene as it was built from its files, never adopted, with what a copy needs to find its way in it.
struct SceneCache::Blueprint {
  std::string file;
  /// The scene file, then each prefab file it used, with the text each had.
  std::vector<PrefabLibrary::FileRead> sources;
  std::unique_ptr<StagedScene> scene;
  /// Per object, the index of its parent among the objects (parents come first), or -1.
  std::vector<std::int64_t> parents;
  // The scene's objects, components (numbered object by object) and materials by address, to find where a
  // reference points.
  std::vector<std::pair<const void*, std::uint32_t>> objects, components, materials;
};

namespace {

using Index = std::vector<std::pair<const void*, std::uint32_t>>;

void sort_index(Index& index) {
  std::sort(index.begin(), index.end());
}

/// Where `p` stands in `index`, or -1.
std::int64_t position(const Index& index, const void* p) {
  const auto it = std::lower_bound(index.begin(), index.end(), std::pair<const void*, std::uint32_t>{p, 0});
  return it != index.end() && it->first == p ? static_cast<std::int64_t>(it->second) : -1;
}

/// The copies of a blueprint's objects, components and materials, found by their originals. One per thread,
/// kept, so that its lists keep their memory from copy to copy.
class CopyMap : public CloneMap {
 public:
  void start(const Index& objects, const Index& components, const Index& materials) {
    object_index_ = &objects;
    component_index_ = &components;
    material_index_ = &materials;
    this->objects.clear();
    this->components.clear();
    this->materials.clear();
  }
  SceneObject* object(const SceneObject* original) const override {
    const std::int64_t i = original ? position(*object_index_, original) : -1;
    return i < 0 ? nullptr : objects[static_cast<std::size_t>(i)];
  }
  Component* component(const Component* original) const override {
    const std::int64_t i = original ? position(*component_index_, original) : -1;
    return i < 0 ? nullptr : components[static_cast<std::size_t>(i)];
  }
  Material* material(const Material* original) const override {
    const std::int64_t i = original ? position(*material_index_, original) : -1;
    return i < 0 ? nullptr : materials[static_cast<std::size_t>(i)];
  }
  std::vector<SceneObject*> objects;
  std::vector<Component*> components;
  std::vector<Material*> materials;

 private:
  const Index* object_index_ = nullptr;
  const Index* component_index_ = nullptr;
  const Index* material_index_ = nullptr;
};

}  // namespace

SceneCache& SceneCache::instance() {
  static SceneCache cache;
  return cache;
}

bool SceneCache::holds(const std::filesystem::path& file) const {
  const std::string key = file.string();
  const std::lock_guard lock(mutex_);
  return std::any_of(blueprints_.begin(), blueprints_.end(), [&](const auto& b) { return b->file == key; });
}

void SceneCache::clear() {
  const std::lock_guard lock(mutex_);
  blueprints_.clear();
}

bool SceneCache::unchanged(const Blueprint& b) {
  for (const PrefabLibrary::FileRead& source : b.sources) {
    FileStamp now;
    if (!stamp_regular_file(source.path, now) || !(now == source.stamp)) return false;
    const bool racy = source.stamp.modified_ns > source.read_ns - kRacyNs ||
                      source.stamp.changed_ns > source.read_ns - kRacyNs;
    if (!racy) continue;
    const FileText read = read_regular_file(source.path);
    if (!read.ok() || read.bytes != source.text) return false;
  }
  return true;
}

SceneLoadResult SceneCache::load(const std::filesystem::path& file) {
  const std::string key = file.string();
  std::shared_ptr<const Blueprint> kept;
  {
    const std::lock_guard lock(mutex_);
    const auto it =
        std::find_if(blueprints_.begin(), blueprints_.end(), [&](const auto& b) { return b->file == key; });
    if (it != blueprints_.end()) {
      kept = *it;
      blueprints_.erase(it);
      blueprints_.push_back(kept);  // the most recently loaded
    }
  }
  if (kept && unchanged(*kept)) return {copy(*kept), {}};

  // Read, checked and built anew; kept when good.
  const std::int64_t read_ns = system_clock_ns();
  FileText read = read_regular_file(file);
  if (!read.ok()) {
    if (kept) {
      const std::lock_guard lock(mutex_);
      std::erase(blueprints_, kept);
    }
    return {nullptr, {key + ": cannot read the file: " + read.error}};
  }
  std::string& text = read.bytes;
  auto b = std::make_shared<Blueprint>();
  b->file = key;
  std::vector<PrefabLibrary::FileRead> prefab_files;
  SceneLoadResult built = SceneLoader::load_text(text, file, &prefab_files);
  if (!built.ok()) {
    const std::lock_guard lock(mutex_);
    if (kept) std::erase(blueprints_, kept);
    return built;
  }
  b->sources.push_back({key, std::move(text), read.stamp, read_ns});
  for (auto& f : prefab_files) b->sources.push_back(std::move(f));
  b->scene = std::move(built.scene);
  const auto& objects = b->scene->objects;
  std::uint32_t component_count = 0;
  for (std::uint32_t i = 0; i < objects.size(); ++i) {
    b->objects.emplace_back(objects[i].get(), i);
    for (const auto& c : objects[i]->components()) b->components.emplace_back(c.get(), component_count++);
  }
  for (std::uint32_t i = 0; i < b->scene->materials.size(); ++i)
    b->materials.emplace_back(b->scene->materials[i].get(), i);
  sort_index(b->objects);
  sort_index(b->components);
  sort_index(b->materials);
  for (const auto& o : objects) b->parents.push_back(o->parent() ? position(b->objects, o->parent()) : -1);

  SceneLoadResult result{copy(*b), {}};
  const std::lock_guard lock(mutex_);
  if (kept) std::erase(blueprints_, kept);
  std::erase_if(blueprints_, [&](const auto& other) { return other->file == key; });  // built meanwhile
  blueprints_.push_back(std::move(b));
  if (blueprints_.size() > kCapacity) blueprints_.erase(blueprints_.begin());
  return result;
}

std::unique_ptr<StagedScene> SceneCache::copy(const Blueprint& b) {
  const StagedScene& from = *b.scene;
  auto to = std::make_unique<StagedScene>();
  to->name = from.name;
  to->file = from.file;
  thread_local CopyMap map;
  map.start(b.objects, b.components, b.materials);
  for (const auto& m : from.materials) {
    to->materials.push_back(std::make_unique<Material>(m->name(), m->colour()));
    map.materials.push_back(to->materials.back().get());
  }
  // Objects in the blueprint's order, which puts parents first and children in their order.
  to->objects.reserve(from.objects.size());
  map.objects.reserve(from.objects.size());
  map.components.reserve(b.components.size());
  for (std::size_t i = 0; i < from.objects.size(); ++i) {
    const SceneObject& o = *from.objects[i];
    auto c = std::make_unique<SceneObject>(o.name());
    c->reserve(o.components().size(), o.child_count());
    c->set_tag(o.tag());
    c->set_layer(o.layer());
    c->set_active(o.active_self());
    c->transform().copy_local_pose(o.transform());
    if (const UiRect* rect = o.rect()) c->set_rect(*rect);
    if (b.parents[i] >= 0) c->set_parent(map.objects[static_cast<std::size_t>(b.parents[i])], false);
    for (const auto& component : o.components()) {
      Component& added = c->add_component(component->description());
      added.set_enabled(component->enabled());
      map.components.push_back(&added);
    }
    map.objects.push_back(c.get());
    to->objects.push_back(std::move(c));
  }
  // Then what scene data filled, once every object exists for references to point at.
  std::size_t k = 0;
  for (const auto& o : from.objects) {
    for (const auto& component : o->components()) {
      void* source = static_cast<Component*>(component.get());
      void* target = map.components[k++];
      for (const FieldInfo& f : component->description().fields.fields)
        if (f.scene_data) f.type->copy(f.access(source), f.access(target), map);
    }
  }
  return to;
}

}  // namespace engine
