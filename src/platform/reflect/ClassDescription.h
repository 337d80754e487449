#pragma once
// The one self-description of a component class: its name, its fields and its
// public operations. Scene loading, control and event wiring, delayed calls by
// name and the scenario runner all read it; no other list of names exists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/FieldType.h"

namespace engine {

class Component;

/// A public operation: no argument, or one integer that selects the variant.
struct OperationInfo {
  std::string name;
  bool takes_argument = false;
  std::function<void(Component&, int)> invoke;
};

/// Which lifecycle hooks a class overrides; the engine keeps per-hook lists so
/// that classes without a per-frame update cost nothing per frame, and contact
/// calls skip components that would not hear them.
enum Hook : unsigned {
  kHookFirstFrame = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookTriggerStay = 1u << 3,
  kHookTriggerExit = 1u << 4,
  kHookParticleHit = 1u << 5,
  kHookTap = 1u << 6,
};

class ClassDescription {
 public:
  std::string name;
  std::type_index type = typeid(void);
  FieldList fields;
  std::vector<OperationInfo> operations;
  unsigned hooks = 0;
  /// Makes a fresh instance; empty for abstract classes.
  std::function<std::unique_ptr<Component>()> create;
  /// True when a component is of this class or derives from it.
  std::function<bool(const Component&)> is_instance;
  /// Its place in the order classes were registered in: 0, 1, 2...
  std::size_t id = 0;

  const FieldInfo* field(std::string_view n) const { return fields.find(n); }
  const OperationInfo* operation(std::string_view n) const {
    for (const OperationInfo& op : operations)
      if (op.name == n) return &op;
    return nullptr;
  }
};

/// Every described class, by name and by C++ type. Filled by the registration lists
/// at start (platform/engine/EngineTypes.h, game/GameTypes.h); read-only afterwards.
class ClassRegistry {
 public:
  static ClassRegistry& instance();

  const ClassDescription* find(std::string_view name) const;
  const ClassDescription* of(std::type_index type) const;
  template <class T>
  const ClassDescription* of() const {
    return of(std::type_index(typeid(T)));
  }
  const std::map<std::string, std::unique_ptr<ClassDescription>, std::less<>>& all() const {
    return by_name_;
  }

  /// Every class by name with its fields, state and operations, one line each, and what a designer is
  /// told of a field (its range, unit and meaning): what `barbershop --describe` prints.
  std::string listing() const;

  /// Adds a finished description; a second class of the same name is a programming error.
  const ClassDescription& add(std::unique_ptr<ClassDescription> description);

 private:
  std::map<std::string, std::unique_ptr<ClassDescription>, std::less<>> by_name_;
  std::map<std::type_index, const ClassDescription*> by_type_;
  std::size_t count_ = 0;
};

}  // namespace engine
