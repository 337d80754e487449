#pragma once
// One scene load's building work: makes the objects and components a scene
// file describes, with prefab instances, overrides and ids, then fills every
// field and resolves every reference once all objects exist. Problems go to
// the load's error list; building goes on past them so that one pass finds all.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/JsonValue.h"
#include "platform/reflect/FieldType.h"
#include "platform/scene/IdScope.h"
#include "platform/scene/LoadErrors.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/StagedScene.h"

namespace engine {

class SceneBuilder : public LoadContext {
 public:
  /// Objects nest at most this deep, prefab levels included.
  static constexpr int kMaxDepth = 100;
  /// A scene holds at most this many objects, prefab content included.
  static constexpr std::size_t kMaxObjects = 100000;

  /// Builds into `scene`, which receives one Material per material of `prefabs`.
  SceneBuilder(std::string file, LoadErrors& errors, PrefabLibrary& prefabs, StagedScene& scene);

  /// Builds the scene's "objects" array found at `path`.
  void build_scene(const JsonValue& objects, const std::string& path);
  /// Builds, apart from the scene, each prefab that nothing instantiated, so that its errors show.
  void check_unused_prefabs();
  /// Fills every field, then resolves every reference.
  void finish();

  // LoadContext, for the field types while they read scene data.
  void error(const std::string& path, const std::string& message) override;
  void resolve_object(const JsonValue& reference, const std::string& path,
                      std::function<void(SceneObject&)> assign) override;
  Material* material(const std::string& name, const std::string& path) override;

 private:
  /// Scene data for one field, kept until every object exists so that an override replaces it unread.
  struct FieldSource {
    const FieldInfo* field;
    const JsonValue* value;
    std::string path;
    const IdScope* scope;
    const std::string* file;
  };
  struct StagedComponent {
    Component* component;
    std::vector<FieldSource> fields;
  };
  struct PendingReference {
    std::string reference;
    std::string path;
    const IdScope* scope;
    const std::string* file;
    std::function<void(SceneObject&)> assign;
  };

  SceneObject* build_object(const JsonValue& data, const std::string& path, IdScope& scope,
                            SceneObject* parent, int depth);
  SceneObject* build_plain(const JsonValue& data, const std::string& path, IdScope& scope,
                           SceneObject* parent, int depth);
  SceneObject* build_instance(const JsonValue& data, const std::string& path, IdScope& scope,
                              SceneObject* parent, int depth);
  void build_children(SceneObject& parent, const JsonValue& list, const std::string& path, IdScope& scope,
                      int depth);
  void add_components(SceneObject& object, const JsonValue& list, const std::string& path,
                      const IdScope& scope);
  void set_fields(StagedComponent& staged, const JsonValue& fields, const std::string& path,
                  const IdScope& scope, bool skip_class);
  /// Applies one of the keys that objects, instances and overrides share; false for any other key.
  bool apply_property(SceneObject& object, std::string_view key, const JsonValue& value,
                      const std::string& path);
  void apply_rect(SceneObject& object, const JsonValue& value, const std::string& path);
  /// A valid id from scene data, or false after reporting why not.
  bool read_id(const JsonValue& value, const std::string& path, std::string& id);
  void name_object(const std::string& id, SceneObject& object, const IdScope* instance,
                   const std::string& path, IdScope& scope);
  void apply_overrides(SceneObject& root, const JsonValue& overrides, const std::string& path, IdScope& scope,
                       int depth);
  void apply_partial(SceneObject& target, const JsonValue& partial, const std::string& path, IdScope& scope,
                     int depth);
  void override_components(SceneObject& target, const JsonValue& classes, const std::string& path,
                           const IdScope& scope);
  /// The object `child_path` ("A/B", or "" for the root itself) names below `root`, or nullptr after an
  /// error.
  SceneObject* find_below(SceneObject& root, const std::string& child_path, const std::string& path);
  /// The object at a path of names from the scene's roots ("/Canvas/Pick"), or nullptr.
  SceneObject* find_path(std::string_view path) const;
  /// Loads a value through a field type; true when it raised no error.
  bool load_value(const FieldType& type, const JsonValue& value, void* dst, const std::string& path);

  const std::string file_;
  LoadErrors& errors_;
  PrefabLibrary& prefabs_;
  StagedScene& scene_;
  /// Where new objects go: the scene, or `apart_` while unused prefabs are checked.
  std::vector<std::unique_ptr<SceneObject>>* sink_;
  std::vector<std::unique_ptr<SceneObject>> apart_;
  std::vector<SceneObject*> roots_;
  std::deque<IdScope> scopes_;
  std::deque<StagedComponent> components_;
  std::unordered_map<const Component*, StagedComponent*> staged_of_;
  std::map<std::string, Material*, std::less<>> materials_;
  std::vector<PendingReference> pending_;
  /// Prefabs being instantiated, outermost first, to refuse cycles.
  std::vector<std::string> instantiating_;
  const std::string* current_file_;
  const IdScope* current_scope_ = nullptr;
  std::size_t error_count_ = 0;
  std::size_t object_count_ = 0;
  bool too_many_objects_ = false;
};

}  // namespace engine
