#pragma once
// How scripts name things, in the game's own names, never coordinates or ids:
//   ClassName.field        the field of the single live instance of that class
//   ClassName.field[3]     an entry of an array field
//   name:scissor0          the object of that name (active ones first, inactive ones too)
//   tag:Beard              the object with that tag (likewise)
//   /Canvas/ObjectivePanel an object by its path of names
//   control:MissionManager.Objectiveok   the button whose press runs that operation
//   ...chained: ClientSystem.Client[0].Customer.DefaultHair — after an object, a class
//   name picks its component; after a component, a field; a reference field leads on to
//   the object it names.
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace app {

struct ScriptTarget {
  engine::SceneObject* object = nullptr;    // an object, or the owner of the component
  engine::Component* component = nullptr;   // when the reference ends at a component
  const engine::FieldType* type = nullptr;  // when it ends at a field or an array entry
  const void* value = nullptr;              // that field's storage

  /// The object named: itself, a component's owner, or the object a reference field holds.
  engine::SceneObject* as_object() const;
};

class ScriptReference {
 public:
  enum class Status {
    Found,
    NotFound,  // well formed, but nothing in the running game answers to it (yet)
    Invalid,   // not a reference: bad syntax, unknown class or field
  };
  struct Result {
    Status status = Status::Invalid;
    ScriptTarget target;
    std::string message;  // why, when not found
  };

  static Result resolve(engine::Engine& engine, std::string_view text);
  /// "TEXT finds nothing: WHY": how a script is told that a reference found nothing.
  static std::string nothing_found(std::string_view text, const Result& result);
  /// Where scripts aim and tap at an object: the centre of its collider (its position when it has none).
  static engine::Vec3 centre_of(engine::SceneObject& object);
  /// Every object of the loaded scenes, parents first, in scene order.
  static void for_each_object(engine::Engine& engine, const std::function<bool(engine::SceneObject&)>& visit);
};

}  // namespace app
