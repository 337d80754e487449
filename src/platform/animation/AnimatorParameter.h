#pragma once
// A parameter that an AnimationController declares in scene data:
//   {"name": "isWalking", "kind": "bool", "default": false}
//   {"name": "Sit", "kind": "trigger"}
#include <cstdint>
#include <string>

#include "platform/object/FieldTypes.h"

namespace engine {

BARBER_ENUM_NAMED(AnimatorParameterKind, (Bool, "bool"), (Trigger, "trigger"));

struct AnimatorParameter {
  static constexpr const char* kStructName = "AnimatorParameter";
  static void describe(StructBuilder<AnimatorParameter>& s) {
    s.field("name", &AnimatorParameter::name)
        .field("kind", &AnimatorParameter::kind)
        .field("default", &AnimatorParameter::default_value)
        .state("value", &AnimatorParameter::value);
  }

  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  /// The value a bool starts with and returns to on rebind; triggers always start cleared.
  bool default_value = false;
  /// The bool's value, or whether the trigger is set and not yet consumed.
  bool value = false;
};

}  // namespace engine
