#pragma once
// Types of described fields. One FieldType instance exists per C++ field type;
// it knows how scene data fills such a field and how the field reads back, so
// the scene loader, the wiring and the scenario runner share one meaning.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/json/JsonValue.h"

namespace engine {

class SceneObject;
class Material;
class Component;
struct OperationInfo;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Colour,
  Enum,
  Asset,
  ObjectRef,
  ComponentRef,
  MaterialRef,
  Wiring,
  Struct,
  Array
};

/// What a field type needs from the scene loader while it reads scene data.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Reports a problem at `path` (for example "objects[3].components[0].PickButton").
  virtual void error(const std::string& path, const std::string& message) = 0;
  /// Resolves an object reference (an id, or a path "/A/B") once every object of the scene exists.
  /// `assign` runs with the object found; when nothing is found the loader reports it itself.
  virtual void resolve_object(const JsonValue& reference, const std::string& path,
                              std::function<void(SceneObject&)> assign) = 0;
  /// The scene's material of that name, or nullptr after reporting the error.
  virtual Material* material(const std::string& name, const std::string& path) = 0;
};

/// Where the objects, components and materials of a scene went in a copy of it, for the fields that refer
/// to them (see SceneCache.h).
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  /// What the original became in the copy; nullptr for nullptr.
  virtual SceneObject* object(const SceneObject* original) const = 0;
  virtual Component* component(const Component* original) const = 0;
  virtual Material* material(const Material* original) const = 0;
};

class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual FieldKind kind() const = 0;
  /// What scene data must hold, for error messages ("a number", "an array of object references").
  virtual std::string describe() const = 0;
  /// Fills `dst` from scene data; problems go to `ctx` under `path`.
  virtual void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const = 0;
  /// Copies `src` into `dst`, a field of a copy of the scene `src` belongs to: references go to what `map`
  /// says their targets became.
  virtual void copy(const void* src, void* dst, const CloneMap& map) const = 0;
  /// The current value, for scripts and debugging views (references read as object paths).
  virtual nlohmann::json to_json(const void* src) const = 0;
  /// For object and component references: the object referred to, or nullptr.
  virtual SceneObject* object_of(const void*) const { return nullptr; }
  /// For enumerations: the value of a name, or false when the name is not one of them.
  virtual bool enum_value(const std::string&, int&) const { return false; }
  // Arrays.
  virtual const FieldType* element_type() const { return nullptr; }
  virtual std::size_t size(const void*) const { return 0; }
  virtual const void* element(const void*, std::size_t) const { return nullptr; }
  // Structs: their fields.
  virtual const struct FieldList* struct_fields() const { return nullptr; }
};

/// A described field: its name, its type and how to reach it in an owner.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  /// Takes the owner as its root pointer (Component* for behaviours, T* for plain structs).
  std::function<void*(void*)> access;
  /// False for state the game keeps at run time: readable by scripts, refused in scene files.
  bool scene_data = true;
  /// For the person who fills the field in a scene (shown by --describe, not checked on load): what it
  /// does in one line, the values that make sense ("0 to 1") and their unit ("seconds").
  std::string doc;
  std::string range;
  std::string unit;
};

struct FieldList {
  std::vector<FieldInfo> fields;
  const FieldInfo* find(std::string_view name) const {
    for (const FieldInfo& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  /// The field stored at `address` inside the owner `root`, or nullptr.
  const FieldInfo* find_at(void* root, const void* address) const {
    for (const FieldInfo& f : fields)
      if (f.access(root) == address) return &f;
    return nullptr;
  }
};

}  // namespace engine
